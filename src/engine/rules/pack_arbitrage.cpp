/*
 * Builds the request for a combination order: one header followed by two leg records. The header
 * comes mostly from the row, with the instruction numbers taken from leg A, while each record
 * comes from its own leg. PackCmmtftrSvc first settles the price and the amount, writing them into
 * the row and the legs, and only then fills the request, because the helpers read those fields.
 * The outcome is either the finished request or a Rejection.
 */
#include "engine/rules/amount.h"
#include "engine/rules/pack.h"
#include "engine/rules/request_items.h"

namespace reentrust {
namespace {

// The amount is passed in because the row's own field still holds what was asked for, not the
// figure brought down to the trading unit. The price is read from the row, so the overrides must
// already be applied.
void SetHeader(TqvPackage& request, const TEntrustData& row, const TEntrustData& leg_a, double amount) {
  SetItems(request, {
                        {"l_fund_id", row.l_fund_id},
                        {"l_asset_id", row.l_asset_id},
                        {"l_basecombi_id", row.l_basecombi_id},
                        {"c_invest_type", row.c_invest_type},
                        {"vc_stockholder_id", row.vc_stockholder_id},
                        {"vc_report_seat", row.vc_seat_id},
                        {"l_operator_no", GetReOperatorNo(row)},
                        {"vc_inter_code", row.vc_inter_code},
                        {"c_entrust_direction", row.c_entrust_direction},
                        {"c_price_type", row.c_price_type},
                        {"en_entrust_price", Fixed{row.en_entrust_price, 4}},
                        {"l_entrust_amount", TruncEps(amount)},
                        {"l_daily_instruction_no", leg_a.l_daily_instruction_no},
                        {"l_index_daily_modify", leg_a.l_index_daily_modify},
                        {"c_launch_flag", row.c_launch_flag},
                        {"judgerisk", 1},
                    });
  if (row.c_entrust_origin == "2") SetItems(request, {{"judgeinstrustion", 0}});
  if (leg_a.l_daily_instruction_no == 0) SetItems(request, {{"judgeinstruction", leg_a.l_index_daily_modify}});
  // The count of 2 is fixed and has to agree with the two SetLeg calls in PackCmmtftrSvc.
  SetItems(request, {
                        {"c_busin_class", row.c_busin_class},
                        {"vc_third_reff", row.vc_third_reff},
                        {"c_entrust_origin", row.c_entrust_origin},
                        {"l_invest_adviser", GetReInvestAdviser(row)},
                        {"en_min_volume", row.en_min_volume},
                        {"l_extsystem_id", row.l_extsystem_id},
                        {"vc_ip_address", GetReIpAddress(row)},
                        {"vc_mac", GetReMac(row)},
                        {"vc_volserial_no", GetReVolSerialNo(row)},
                        {"vc_adviser_station", GetReAdviserStation(row)},
                        {"vc_terminalinfo_extend", GetReTerminalInfoExtend(row)},
                        {"c_approve_flag", "1"},
                        {"l_entrust_count", 2},
                    });
}

// A leg keeps its own price; the requested one stands in the header.
void SetLeg(TqvPackage& request, std::size_t number, const TEntrustData& leg) {
  // The amount is read from the leg, so it must have been stored there beforehand. The same number
  // goes into the record and into its item name, and the two must stay equal.
  std::string record = DetailRecord(number, {
                                                {"l_basecombi_id", leg.l_basecombi_id},
                                                {"vc_stockholder_id", leg.vc_stockholder_id},
                                                {"vc_seat_id", leg.vc_seat_id},
                                                {"c_market_no", leg.c_market_no},
                                                {"vc_report_code", leg.vc_report_code},
                                                {"c_entrust_direction", leg.c_entrust_direction},
                                                {"l_entrust_amount", Fixed{leg.l_entrust_amount, 2}},
                                                {"c_price_type", leg.c_price_type},
                                                {"en_entrust_price", Fixed{leg.en_entrust_price, 6}},
                                                {"c_busin_class", leg.c_busin_class},
                                                {"c_invest_type", leg.c_invest_type},
                                                {"vc_trade_seat", leg.vc_trade_seat},
                                            });
  request.SetValue(DetailItemName(number), std::move(record));
}

}  // namespace

Packed PackCmmtftrSvc(TEntrustData& row, Legs& legs, const PackContext& context) {
  context.log.WriteDetailLog("[PackCmmtftrSvc]进入。[aEntrustData:", row, "][aSubEntrustDataA:", legs.a,
                             "][aSubEntrustDataB", legs.b, "]");
  // This comes before everything that reads the price, so the header carries the requested price
  // and type. It also stays in force when the row is rejected further down.
  ApplyPriceOverrides(row);
  const auto [amount, too_small] = GetEntrustUnitAmount(row, context.reference, context.log);
  if (too_small) return Rejection{kBelowUnit, *too_small};
  // Both legs get the one amount worked out from the row: if that is 3, each leg is sent with 3,
  // whatever it held before. A row below the unit has returned by now, so its legs keep their old
  // amounts.
  legs.a.l_entrust_amount = legs.b.l_entrust_amount = amount;

  TqvPackage request;
  try {
    SetHeader(request, row, legs.a, amount);
    SetLeg(request, 0, legs.a);
    SetLeg(request, 1, legs.b);
  } catch (const UnsafeValue& error) {
    // The half-filled request is dropped and the exception's text becomes the reason. Only
    // UnsafeValue is caught; another exception, such as one for an amount that does not fit,
    // passes on to the caller.
    return Rejection{kCannotBeSent, error.what()};
  }
  context.log.WriteDetailLog("[PackCmmtftrSvc]结束 [aEntrustData:", row, "][aSubEntrustDataA:", legs.a,
                             "][aSubEntrustDataB:", legs.b, "][pkg:", request, "]");
  return request;
}

}  // namespace reentrust
