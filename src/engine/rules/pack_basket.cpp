/*
 * Packs a list of rows into one basket request, with a shared header and one numbered record for
 * each row that can be sent. PackBasketSvc feeds the rows in order to a BasketBuilder, which
 * corrects each row in place, works out its amount and either appends a record or returns a
 * Rejection. The first row whose record can be built fixes the header and the record form for the
 * whole basket. Finish then adds the totals and hands the request over, so it must come last.
 */
#include "engine/rules/amount.h"
#include "engine/rules/pack.h"
#include "engine/rules/request_items.h"

namespace reentrust {
namespace {

// An item with neither name nor value that takes up a place in the record lists below. The lists
// are ordered, so adding or dropping one moves everything after it.
const Item kEmpty("", "");

// This test decides both the record form and the extra header item, so the two cannot disagree for
// the row that sets them.
bool IsHongKong(const TEntrustData& row) {
  return EqualsIgnoreCase(row.c_market_no, "n") || EqualsIgnoreCase(row.c_market_no, "o");
}

TqvPackage Header(const TEntrustData& row, std::string_view sys70002) {
  TqvPackage request;
  // Only the exact text "0" in sys70002 turns judgerisk off; an empty or different value leaves it
  // at 1. The batch number set here is that of the first admitted row, and Finish sets it to 0
  // when more rows were admitted.
  SetItems(request, {
                        {"l_batch_serial_no", row.l_batch_serial_no},
                        {"judgerisk", sys70002 == "0" ? 0 : 1},
                        {"c_entrust_origin", row.c_entrust_origin},
                        {"c_append_entrust", "2"},
                        {"l_invest_adviser", GetReInvestAdviser(row)},
                        {"vc_adviser_station", GetReAdviserStation(row)},
                        {"vc_ip_address", GetReIpAddress(row)},
                        {"vc_mac", GetReMac(row)},
                        {"vc_volserial_no", GetReVolSerialNo(row)},
                        {"vc_terminalinfo_extend", GetReTerminalInfoExtend(row)},
                        {"en_risk_ratio", 1},
                        {"en_future_risk_ratio", 1},
                        {"en_option_risk_ratio", 1},
                    });
  // HongKongRecord has no l_autotrade_no, so for that form the number travels once in the header.
  // NormalRecord carries it in each record instead.
  if (IsHongKong(row)) SetItems(request, {{"l_autotrade_no", row.l_autotrade_no}});
  return request;
}

std::string NormalRecord(std::size_t number, const TEntrustData& row, double amount) {
  // The amount comes from the parameter because the builder never writes the reduced figure back
  // to the row. The price does come from the row, which by now holds the requested one.
  return DetailRecord(number, {
                                  {"l_fund_id", row.l_fund_id},
                                  {"l_basecombi_id", row.l_basecombi_id},
                                  {"l_instance_id", row.l_instance_id},
                                  {"l_daily_instruction_no", row.l_daily_instruction_no},
                                  {"l_index_daily_modify", row.l_index_daily_modify},
                                  {"c_market_no", row.c_market_no},
                                  {"vc_stockholder_id", row.vc_stockholder_id},
                                  {"vc_seat_id", row.vc_seat_id},
                                  kEmpty,
                                  {"c_busin_class", row.c_busin_class},
                                  {"c_entrust_direction", row.c_entrust_direction},
                                  {"c_close_direction", row.c_close_direction},
                                  {"vc_report_code", row.vc_report_code},
                                  {"c_invest_type", row.c_invest_type},
                                  {"l_entrust_amount", Fixed{amount, 2}},
                                  {"c_price_type", row.c_price_type},
                                  {"en_entrust_price", Fixed{row.en_entrust_price, 6}},
                                  {"l_extsystem_id", row.l_extsystem_id},
                                  {"vc_third_reff", row.vc_third_reff},
                                  {"c_trade_option", row.c_trade_option},
                                  {"c_launch_flag", row.c_launch_flag},
                                  {"l_operator_no", GetReOperatorNo(row)},
                                  {"en_min_volume", row.en_min_volume},
                                  {"l_trace_no", row.l_trace_no},
                                  {"vc_ip_address", GetReIpAddress(row)},
                                  {"vc_mac", GetReMac(row)},
                                  {"vc_volserial_no", GetReVolSerialNo(row)},
                                  kEmpty,
                                  {"vc_terminalinfo_extend", GetReTerminalInfoExtend(row)},
                                  {"l_reentrust_flag", 1},
                                  {"c_special_flag", row.c_special_flag},
                                  {"l_batch_serial_no", row.l_batch_serial_no},
                                  {"c_entrust_origin", row.c_entrust_origin},
                                  {"l_invest_adviser", GetReInvestAdviser(row)},
                                  {"c_fair_flag", row.c_fair_flag},
                                  {"vc_adviser_station", GetReAdviserStation(row)},
                                  kEmpty,
                                  kEmpty,
                                  kEmpty,
                                  kEmpty,
                                  kEmpty,
                                  kEmpty,
                                  {"l_autotrade_no", row.l_autotrade_no},
                                  {"l_schema_id", row.l_schema_id},
                                  kEmpty,
                                  {"c_dma", row.c_dma},
                                  {"vc_broker_no", row.vc_broker_no},
                                  {"l_strategy_no", row.l_strategy_no},
                                  {"vc_mlt_strategy_parameter", row.vc_mlt_strategy_parameter},
                                  {"vc_summary", row.vc_summary},
                              });
}

// This form carries the cancelled order's own operator and terminal.
std::string HongKongRecord(std::size_t number, const TEntrustData& row, double amount) {
  // The two forms part company at the twelfth item, where NormalRecord has c_close_direction and
  // this one already has vc_report_code. Records of both forms in one basket would therefore not
  // line up.
  return DetailRecord(number, {
                                  {"l_fund_id", row.l_fund_id},
                                  {"l_basecombi_id", row.l_basecombi_id},
                                  {"l_instance_id", row.l_instance_id},
                                  {"l_daily_instruction_no", row.l_daily_instruction_no},
                                  {"l_index_daily_modify", row.l_index_daily_modify},
                                  {"c_market_no", row.c_market_no},
                                  {"vc_stockholder_id", row.vc_stockholder_id},
                                  {"vc_seat_id", row.vc_seat_id},
                                  kEmpty,
                                  {"c_busin_class", row.c_busin_class},
                                  {"c_entrust_direction", row.c_entrust_direction},
                                  {"vc_report_code", row.vc_report_code},
                                  {"c_invest_type", row.c_invest_type},
                                  {"l_entrust_amount", Fixed{amount, 2}},
                                  {"c_price_type", row.c_price_type},
                                  {"en_entrust_price", Fixed{row.en_entrust_price, 6}},
                                  {"l_extsystem_id", row.l_extsystem_id},
                                  {"vc_third_reff", row.vc_third_reff},
                                  {"c_launch_flag", row.c_launch_flag},
                                  {"l_operator_no", row.l_operator_no},
                                  {"en_min_volume", row.en_min_volume},
                                  {"l_trace_no", row.l_trace_no},
                                  {"vc_ip_address", row.vc_ip_address},
                                  {"vc_mac", row.vc_mac},
                                  {"vc_volserial_no", row.vc_volserial_no},
                                  kEmpty,
                              });
}

// The header and the form come from the first row that would not break the request, even one that is below the unit.
class BasketBuilder {
 public:
  // Only a reference to the context is kept, so the context must outlive the builder.
  explicit BasketBuilder(const PackContext& context) : context_(context) {}

  // An empty result means that the row is now in the request. The changes to the business class,
  // price and price type stay in the row even when it is rejected.
  std::optional<Rejection> Add(TEntrustData& row) {
    // The default has to be set before the record is built, since the record copies this field.
    if (IsBlank(row.c_busin_class)) row.c_busin_class = "1";
    ApplyPriceOverrides(row);
    const auto [amount, too_small] = GetEntrustUnitAmount(row, context_.reference, context_.log);
    std::string record;
    try {
      // This runs even for a row below the unit, because such a row may still supply the header
      // and the form. Its record is then thrown away.
      record = Admit(row, amount);
    } catch (const UnsafeValue& error) {
      // A row that is both below the unit and unsafe to send is reported as below the unit, so the
      // exception is ignored here and the next check returns that reason.
      if (!too_small) return Rejection{kCannotBeSent, error.what()};
    }
    if (too_small) return Rejection{kBelowUnit, *too_small};
    context_.log.WriteDetailLog("[PackBasketSvc][(", records_, ")", row, "]");
    // The number advances only when a record is stored, so records stay contiguous. With three
    // rows of which the second is below the unit, the records are 0 and 1, and the rejection is
    // listed at position 1.
    request_.SetValue(DetailItemName(records_++), std::move(record));
    return std::nullopt;
  }

  // This moves the request out, so it can be called only on an rvalue and the builder is not to be
  // used afterwards. If no row was admitted, the request holds just a count of 0.
  TqvPackage Finish() && {
    // Rows below the unit count here too: one sendable row and one below the unit make admitted_ 2
    // and records_ 1, so the batch number becomes 0 although a single order is sent.
    if (admitted_ > 1) request_.SetIntValue("l_batch_serial_no", 0);
    request_.SetInt64Value("l_entrust_count", records_);
    context_.log.WriteDetailLog("[PackBasketSvc]处理结束PKG-[", request_, "]");
    return std::move(request_);
  }

 private:
  // Returns the row's record. A row that throws leaves no trace.
  std::string Admit(const TEntrustData& row, double amount) {
    // While admitted_ is 0 the choice is made afresh for each row, so a row that throws does not
    // fix the form for the next one.
    if (admitted_ == 0) format_record_ = IsHongKong(row) ? HongKongRecord : NormalRecord;
    // The number must be the one that Add uses for the item name. The record is built before any
    // lasting change to the request or the count, because this call and Header can both throw.
    std::string record = format_record_(records_, row, amount);
    // Replacing the whole request loses nothing, since no record can have been stored before the
    // first row is admitted.
    if (admitted_ == 0) request_ = Header(row, context_.sys70002);
    ++admitted_;
    return record;
  }

  const PackContext& context_;
  TqvPackage request_;
  // The type is taken from NormalRecord, so HongKongRecord must keep the same signature.
  decltype(&NormalRecord) format_record_ = NormalRecord;
  // Rows whose record could be built, including those then found to be below the unit. It is never
  // less than records_.
  std::size_t admitted_ = 0;
  std::size_t records_ = 0;
};

}  // namespace

PackedBasket PackBasketSvc(const Rows& rows, const PackContext& context) {
  context.log.WriteDetailLog("[PackBasketSvc][", rows.size(), "]");
  PackedBasket packed;
  BasketBuilder builder(context);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The rows are reached through pointers, so Add changes the caller's rows even though the list
    // itself is const. A rejected row does not stop the loop.
    if (std::optional<Rejection> rejection = builder.Add(*rows[i])) packed.rejected.emplace_back(i, *rejection);
  }
  packed.request = std::move(builder).Finish();
  return packed;
}

}  // namespace reentrust
