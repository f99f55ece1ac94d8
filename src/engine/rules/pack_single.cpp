/*
 * Packs one row into a request for an order that is sent alone. PackSingleSvc applies the
 * requested price, brings the amount down to the trading unit, and then fills the request in three
 * steps: the order itself, its link to an instruction, and the execution details that depend on
 * the DealKind. A row below the unit or with a value that would break the request comes back as a
 * Rejection, and its price overrides remain in place.
 */
#include "engine/rules/amount.h"
#include "engine/rules/classify.h"
#include "engine/rules/pack.h"
#include "engine/rules/request_items.h"

namespace reentrust {
namespace {

// Sends the amount it is given, not the row's field, which still holds the figure asked for. The
// price is written with 4 decimals, where a basket record uses 6.
void SetOrder(TqvPackage& request, const TEntrustData& row, double amount) {
  SetItems(request, {
                        {"l_operator_no", GetReOperatorNo(row)},
                        {"l_fund_id", row.l_fund_id},
                        {"l_asset_id", row.l_asset_id},
                        {"l_basecombi_id", row.l_basecombi_id},
                        {"c_market_no", row.c_market_no},
                        {"vc_stockholder_id", row.vc_stockholder_id},
                        {"vc_report_seat", row.vc_seat_id},
                        {"vc_inter_code", row.vc_inter_code},
                        {"c_invest_type", row.c_invest_type},
                        {"vc_report_code", row.vc_report_code},
                        {"c_launch_flag", row.c_launch_flag},
                        {"c_entrust_direction", row.c_entrust_direction},
                        {"l_entrust_amount", TruncEps(amount)},
                        {"en_entrust_price", Fixed{row.en_entrust_price, 4}},
                        {"l_batch_serial_no", row.l_batch_serial_no},
                        {"l_instance_id", row.l_instance_id},
                        {"c_price_type", row.c_price_type},
                        {"c_fair_flag", row.c_fair_flag},
                        {"l_autotrade_no", row.l_autotrade_no},
                        {"vc_broker_no", row.vc_broker_no},
                        {"vc_valid_type", row.vc_valid_type},
                        {"vc_trade_seat", row.vc_trade_seat},
                        {"c_close_direction", row.c_close_direction},
                        {"l_schema_id", row.l_schema_id},
                        {"c_busin_class", row.c_busin_class},
                        {"l_trace_no", row.l_trace_no},
                        {"l_reentrust_flag", 1},
                        {"c_special_flag", row.c_special_flag},
                        {"l_detail_id", row.l_detail_id},
                        {"en_min_volume", row.en_min_volume},
                        {"vc_third_reff", row.vc_third_reff},
                        {"c_entrust_origin", row.c_entrust_origin},
                        {"l_invest_adviser", GetReInvestAdviser(row)},
                        {"vc_adviser_station", GetReAdviserStation(row)},
                        {"c_trade_option", row.c_trade_option},
                        {"l_extsystem_id", row.l_extsystem_id},
                        {"c_approve_flag", "1"},
                        {"vc_ip_address", GetReIpAddress(row)},
                        {"vc_mac", GetReMac(row)},
                        {"vc_volserial_no", GetReVolSerialNo(row)},
                        {"vc_terminalinfo_extend", GetReTerminalInfoExtend(row)},
                    });
}

// The services know three spellings of the flag that turns the instruction check off.
void SetInstruction(TqvPackage& request, const TEntrustData& row) {
  // Origin "2" turns the check off under two of the spellings, whatever the instruction number is.
  // With origin "2" and number 0, the branch below adds the third; with another origin and a
  // number such as 55, none of the three is sent.
  if (row.c_entrust_origin == "2") SetItems(request, {{"iJudgeInstruction", 0}, {"judgeinstrustion", 0}});
  SetItems(request, {{"l_daily_instruction_no", row.l_daily_instruction_no},
                     {"l_index_daily_modify", row.l_index_daily_modify}});
  // A daily number of 0 means that the order belongs to no instruction. The instruction number and
  // its modification index are then sent as 0, even if the row holds other values.
  if (row.l_daily_instruction_no == 0) {
    SetItems(
        request,
        {{"judgeinstruction", 0}, {"judgeinstrustion", 0}, {"l_instruction_no", 0}, {"l_index_modify_instruction", 0}});
  } else {
    SetItems(request, {{"l_instruction_no", row.l_instruction_no},
                       {"l_index_modify_instruction", row.l_index_modify_instruction}});
  }
}

// The kind changes only which extra items go in: the original open date and deal number for
// FUTURE_ENTR, and c_cashgroup_prop for FINSEC_ENTR. Other kinds get the common items alone.
void SetExecution(TqvPackage& request, const TEntrustData& row, DealKind kind) {
  SetItems(request, {{"en_spring_price", Fixed{row.en_spring_price, 4}}, {"judgerisk", 1}, {"c_append_entrust", "2"}});
  if (kind == DealKind::FUTURE_ENTR) {
    SetItems(request, {{"l_origin_open_date", row.l_origin_open_date}, {"vc_origin_deal_no", row.vc_origin_deal_no}});
  }
  SetItems(request, {
                        {"c_dma", row.c_dma},
                        {"l_strategy_no", row.l_strategy_no},
                        {"vc_summary", row.vc_summary},
                        {"vc_strategy_parameter", row.vc_strategy_parameter},
                    });
  if (kind == DealKind::FINSEC_ENTR) SetItems(request, {{"c_cashgroup_prop", row.c_cashgroup_prop}});
}

}  // namespace

Packed PackSingleSvc(TEntrustData& row, const PackContext& context) {
  context.log.WriteDetailLog("[PackSingleSvc]进入。[l_reentrust_serial_no:", row.l_reentrust_serial_no, "]");
  ApplyPriceOverrides(row);
  const auto [amount, too_small] = GetEntrustUnitAmount(row, context.reference, context.log);
  // This returns before the request is started, so a row below the unit is reported as such even
  // if one of its values would also break the request.
  if (too_small) return Rejection{kBelowUnit, *too_small};

  TqvPackage request;
  try {
    SetOrder(request, row, amount);
    SetInstruction(request, row);
    // The kind comes from JudgeSingleService, since JudgeCallSvc never yields FUTURE_ENTR. A plain
    // futures order on market "7" that is not launched as a basket gets the open date items with
    // combination flag "0", but not with "2", which makes it MLT_ENTR_NORMAL.
    SetExecution(request, row, JudgeSingleService(TraitsOf(row, context.sys70013)));
  } catch (const UnsafeValue& error) {
    // What was filled in so far is discarded, so the caller gets either a complete request or
    // none.
    return Rejection{kCannotBeSent, error.what()};
  }
  context.log.WriteDetailLog("[PackSingleSvc]处理结束。[", row, "][", request, "]");
  return request;
}

}  // namespace reentrust
