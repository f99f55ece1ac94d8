/*
 * Builds the SQL that loads reference data, polls for waiting rows, finds a combination's legs and
 * moves a row of treentrusts through its states. A row waits in '6', a claim takes it to '7', and
 * from there it goes back to '6' or on to the status that WriteOutcome writes. Those updates name
 * the expected old status in their where clause, so the number of changed rows tells whether the
 * move took place. RowReader and the reference loader find columns by name, whereas ReadBack goes
 * by position.
 */
#include "engine/sql/statements.h"

#include "support/text.h"

namespace reentrust::sql {
namespace {

// Columns of T whose names also occur in TEntrusts get an alias with RE in it, since Oldest wraps
// the list in `select * from (...)`, where each name must be unique. Names without a table prefix,
// such as C_AMOUNT_TYPE, must exist in just one of the joined tables. RowReader looks up
// VC_PARAMETER1 to VC_PARAMETER24, so all of them have to stay.
constexpr std::string_view kOrderColumns =
    "L_REENTRUST_SERIAL_NO, t.L_CANCEL_SERIAL_NO L_RE_CANCEL_SERIAL_NO, t.C_PRICE_TYPE C_RE_PRICE_TYPE, "
    "t.EN_ENTRUST_PRICE EN_RE_ENTRUST_PRICE, C_AMOUNT_TYPE, t.L_ENTRUST_AMOUNT L_RE_ENTRUST_AMOUNT, t.L_OPERATOR_NO "
    "L_RE_OPERATOR_NO, C_REENTRUST_STATUS, L_MESSAGE_SUBTYPE, C_IS_CMMTFTR, t.L_INVEST_ADVISER L_RE_INVEST_ADVISER, "
    "t.Vc_Ip_Address VC_RE_IP_ADDRESS, T.VC_MAC VC_RE_MAC, T.VC_VOLSERIAL_NO VC_RE_VOLSERIAL_NO, "
    "T.VC_TERMINALINFO_EXTEND VC_RE_TERMINALINFO_EXTEND, T.VC_ADVISER_STATION VC_RE_ADVISER_STATION, a.l_date, "
    "a.l_entrust_serial_no, a.l_batch_serial_no, a.l_report_serial_no, a.vc_confirm_no, a.l_fund_id, "
    "a.l_basecombi_id, a.vc_inter_code, a.vc_report_code, a.c_market_no, a.vc_stockholder_id, a.vc_report_seat, "
    "a.vc_seat_id, a.c_invest_type, a.c_stock_type, a.c_asset_type, a.c_entrust_direction, a.c_fund_direction, "
    "a.c_stock_direction, a.vc_report_direction, a.c_price_type, a.en_entrust_price, a.en_fact_price, "
    "a.l_entrust_amount, a.en_prebuy_frozen_balance, a.l_entrust_time, a.l_report_time, a.l_first_busin_time, "
    "a.l_busin_amount, a.en_busin_balance, a.l_cancel_amount, a.l_busin_times, a.l_operator_no, a.vc_revoke_cause, "
    "a.c_entrust_status, a.l_daily_instruction_no, nvl(ti.l_index_daily_modify,0) l_index_daily_modify, "
    "a.c_frozen_type, nvl(ti.L_INSTRUCTION_NO,0) L_INSTRUCTION_NO, nvl(ti.l_index_modify_instruction,0) "
    "l_index_modify_instruction, a.l_autotrade_no, a.c_fair_flag, a.vc_broker_no, a.vc_broker_account, "
    "a.vc_valid_type, a.l_valid_date, a.l_direct_date, a.l_cancel_serial_no, b.l_asset_id, a.en_balance, "
    "a.l_total_deal_amount, a.en_total_deal_balance, a.c_launch_flag, a.vc_algo_ordid, nvl(a.l_comp_id,0) l_comp_id, "
    "a.l_instance_id, a.c_busin_class, a.c_close_direction, a.en_spring_price, a.l_schema_id, a.vc_third_reff, "
    "a.c_entrust_origin, nvl(t.l_trace_no,0) l_trace_no, a.l_invest_adviser, a.l_detail_id, nvl(a.c_special_flag,"
    "'0') c_special_flag, a.l_extsystem_id, a.vc_ip_address, a.vc_mac, a.vc_volserial_no, a.C_TRADE_OPTION, "
    "a.l_org_id, a.l_dept_id, a.En_Min_Volume, a.l_hg_days, a.vc_origin_contract_no, a.l_rival_id, a.vc_rival_seat, "
    "a.vc_adviser_station, a.vc_terminalinfo_extend, a.l_origin_open_date, a.vc_origin_deal_no, t.l_wthdrw_rvk_time, "
    "a.c_dma, a.VC_SUMMARY, a.c_cashgroup_prop, tp.L_STRATEGY_NO, tp.VC_PARAMETER1, tp.VC_PARAMETER2, "
    "tp.VC_PARAMETER3, tp.VC_PARAMETER4, tp.VC_PARAMETER5, tp.VC_PARAMETER6, tp.VC_PARAMETER7, tp.VC_PARAMETER8, "
    "tp.VC_PARAMETER9, tp.VC_PARAMETER10, tp.VC_PARAMETER11, tp.VC_PARAMETER12, tp.VC_PARAMETER13, "
    "tp.VC_PARAMETER14, tp.VC_PARAMETER15, tp.VC_PARAMETER16, tp.VC_PARAMETER17, tp.VC_PARAMETER18, "
    "tp.VC_PARAMETER19, tp.VC_PARAMETER20, tp.VC_PARAMETER21, tp.VC_PARAMETER22, tp.VC_PARAMETER23, tp.VC_PARAMETER24";

// Read from TEntrustsCombi, so `a` means another table than in kOrderColumns. There is no
// vc_seat_id here; GetCmmtftrEntrustInfo takes it from the legs. c_close_direction and
// c_special_flag are absent as well, and RowReader sets them itself.
constexpr std::string_view kCombinationColumns =
    "L_REENTRUST_SERIAL_NO, t.L_CANCEL_SERIAL_NO L_RE_CANCEL_SERIAL_NO, t.C_PRICE_TYPE C_RE_PRICE_TYPE, "
    "t.EN_ENTRUST_PRICE EN_RE_ENTRUST_PRICE, C_AMOUNT_TYPE, t.L_ENTRUST_AMOUNT L_RE_ENTRUST_AMOUNT, t.L_OPERATOR_NO "
    "L_RE_OPERATOR_NO, C_REENTRUST_STATUS, L_MESSAGE_SUBTYPE, C_IS_CMMTFTR, t.L_INVEST_ADVISER L_RE_INVEST_ADVISER, "
    "t.Vc_Ip_Address VC_RE_IP_ADDRESS, T.VC_MAC VC_RE_MAC, T.VC_VOLSERIAL_NO VC_RE_VOLSERIAL_NO, "
    "T.VC_TERMINALINFO_EXTEND VC_RE_TERMINALINFO_EXTEND, T.VC_ADVISER_STATION VC_RE_ADVISER_STATION, a.l_date, "
    "a.l_entrust_serial_no, a.l_batch_serial_no, a.vc_confirm_no, a.l_fund_id, a.vc_inter_code, a.vc_report_code, "
    "a.c_market_no, a.c_invest_type, a.vc_stockholder_id, a.vc_report_seat, l_basecombi_id, l_extsystem_id, "
    "a.c_stock_type, a.c_asset_type, a.c_entrust_direction, a.c_fund_direction, a.c_stock_direction, "
    "a.vc_report_direction, a.c_price_type, a.en_entrust_price, a.en_fact_price, a.l_entrust_amount, "
    "a.l_entrust_time, a.l_report_time, a.l_first_busin_time, a.l_busin_amount, a.en_busin_balance, "
    "a.l_cancel_amount, a.l_busin_times, a.l_operator_no, a.vc_revoke_cause, a.c_entrust_status, a.vc_broker_no, "
    "a.vc_broker_account, a.vc_valid_type, a.l_direct_date, a.l_cancel_serial_no, a.l_asset_id, a.en_balance, "
    "a.l_total_deal_amount, a.en_total_deal_balance, a.c_launch_flag, a.c_busin_class, a.vc_third_reff, "
    "a.c_entrust_origin, a.l_invest_adviser, a.c_cancel_flag, a.l_rec_num, a.vc_ip_address, a.vc_mac, "
    "a.vc_volserial_no, a.En_Min_Volume, a.vc_adviser_station, a.vc_terminalinfo_extend, l_wthdrw_rvk_time";

// Holds no column of TREENTRUSTS, because a leg is an order and has no waiting row of its own. The
// trace number selected here is replaced by that of the combination's row once the leg is read.
constexpr std::string_view kLegColumns =
    "a.l_date, a.l_entrust_serial_no, a.l_batch_serial_no, a.l_report_serial_no, a.vc_confirm_no, a.l_fund_id, "
    "a.l_basecombi_id, a.vc_inter_code, a.vc_report_code, a.c_market_no, a.vc_stockholder_id, a.vc_report_seat, "
    "a.vc_seat_id, a.c_invest_type, a.c_stock_type, a.c_asset_type, a.c_entrust_direction, a.c_fund_direction, "
    "a.c_stock_direction, a.vc_report_direction, a.c_price_type, a.en_entrust_price, a.en_fact_price, "
    "a.l_entrust_amount, a.en_prebuy_frozen_balance, a.l_entrust_time, a.l_report_time, a.l_first_busin_time, "
    "a.l_busin_amount, a.en_busin_balance, a.l_cancel_amount, a.l_busin_times, a.l_operator_no, a.vc_revoke_cause, "
    "a.c_entrust_status, a.l_daily_instruction_no, nvl(ti.l_index_daily_modify,0) l_index_daily_modify, "
    "a.c_frozen_type, nvl(ti.L_INSTRUCTION_NO,0) L_INSTRUCTION_NO, nvl(ti.l_index_modify_instruction,0) "
    "l_index_modify_instruction, a.l_autotrade_no, a.c_fair_flag, a.vc_broker_no, a.vc_broker_account, "
    "a.vc_valid_type, a.l_valid_date, a.l_direct_date, a.l_cancel_serial_no, b.l_asset_id, a.en_balance, "
    "a.l_total_deal_amount, a.en_total_deal_balance, a.c_launch_flag, a.vc_algo_ordid, nvl(a.l_comp_id,0) l_comp_id, "
    "a.l_instance_id, a.c_busin_class, a.c_close_direction, a.en_spring_price, a.l_schema_id, a.vc_third_reff, "
    "a.c_entrust_origin, a.l_invest_adviser, a.l_rec_num, a.vc_ip_address, a.vc_mac, a.vc_volserial_no, "
    "a.en_min_volume, a.l_trace_no";

// The (+) on both conditions keeps an order that has no instruction in status '1'; its instruction
// columns are then null, which the nvl calls turn into 0. Without the (+) on the status the order
// itself would drop out. The text starts with "and", so it can only follow an existing where
// clause.
constexpr std::string_view kOptionalInstruction =
    " and a.l_daily_instruction_no = ti.l_daily_instruction_no(+) and ti.c_instruction_status(+) = '1' ";

// Oracle assigns rownum before it sorts, so the order by sits in the inner query and the limit
// outside. In a single query a limit of 100 would take some 100 rows and sort just those. `select`
// must end inside its where clause and join tasset as `c`, because the filter is appended to it.
std::string Oldest(std::string_view select, std::string_view order, const PendingFilter& filter) {
  return StrCat("select * from (", select, filter.without_qlx_trade ? " and c.c_qlx_trade <> '1' " : "", "\r\n", order,
                ") where rownum <= ", filter.limit);
}

}  // namespace

// The instr condition leaves out markets 5 and 6: instr('5,6', '5') is 1 and fails the test, while
// instr('5,6', '1') is 0 and passes.
const std::string_view kStockTypes =
    "SELECT c_stock_type, c_market_no, nvl(c_asset_class,'') c_asset_class, nvl(vc_stocktype_name,'') "
    "vc_stocktype_name, nvl(c_fund_frozen_class,'') c_fund_frozen_class,         nvl(l_amount_per_hand,0) "
    "l_amount_per_hand, nvl(l_buy_unit,0) l_buy_unit, nvl(l_sale_unit,0) l_sale_unit, nvl(en_face_values,0) "
    "en_face_values, nvl(en_mindifference_price,0) en_mindifference_price,  vc_entrust_right, vc_entrust_class,"
    "nvl(c_report_unit,'') c_report_unit,nvl(c_default_price,'') c_default_price,nvl(vc_instruction_interface,''),   "
    "   nvl(l_buy_max,0) l_buy_max,nvl(l_sale_max,0) l_sale_max, c_can_split, c_unit_control_type,   "
    "en_min_quantity_unit, nvl(EN_MARKET_LIMIT_PRICE,0.00000000),'0'    FROM TStockType  where instr('5,6', "
    "c_market_no)<=0  ORDER BY c_stock_type, c_market_no ";

const std::string_view kEntrustDirections =
    "select c_market_no, c_entrust_direction, nvl(c_stock_direction,'') c_stock_direction, nvl(c_fund_direction,'') "
    "c_fund_direction,  nvl(vc_report_direction,''),nvl(vc_entrustdir_name,''),                                      "
    " nvl(vc_busin_flag,'') vc_busin_flag,c_trade_amount_type,c_trade_price_type,'0',nvl(c_platform_type,'')      "
    "FROM TEntrustDirection  where instr('5,6', c_market_no)<=0  ORDER BY c_entrust_direction, c_market_no ";

// The sort order matters beyond display: LoadStockInfo keeps the first of two rows with one key.
const std::string_view kStockInfo =
    "SELECT c.c_Market_No,c.vc_Report_Code,c.vc_Inter_Code,c.vc_stock_name,nvl(c.c_Stock_Type,'') c_stock_type  ,"
    "c.vc_Currency_No,c.en_Face_Values,c.C_STOCK_PROPERTY,c.L_DOWNLIMITED_AMOUNT_SJ                                  "
    "                                      ,c.c_asset_class,c.l_buy_unit,c.l_sale_unit,c.l_uplimited_amount,"
    "c.l_downlimited_amount                   ,c.vc_trade_currency_no,'0'                                            "
    "                                 ,row_number() over (order by c_market_no,vc_report_code) MaReNum,              "
    "                           nvl(c.l_amount_per_hand,0) FROM TStockInfo c  where instr('5,6', c.c_market_no)<=0  "
    "ORDER by vc_Inter_Code  ";

// The joins to the order, its portfolio and the asset are inner ones, so a waiting row that lacks
// one of them is not returned. Algorithm parameters and instruction are optional. Should an
// optional table match twice, the row comes back twice, and the serial number check in
// QueueNewRows drops the second.
std::string PendingOrders(const PendingFilter& filter) {
  return Oldest(StrCat("select ", kOrderColumns,
                       " from TCombi b, tasset c, TINSTRUCTION ti, TEntrusts a, TREENTRUSTS T, TALGOPARAMETER tp"
                       " where T.C_REENTRUST_STATUS  = '6' and a.l_basecombi_id = b.l_combi_id"
                       " and a.l_entrust_serial_no = t.l_cancel_serial_no and t.c_is_cmmtftr <> '1'"
                       " and b.l_asset_id = c.l_asset_id and a.L_ENTRUST_SERIAL_NO = tp.L_SING_ENT_SERIAL_NO(+)",
                       kOptionalInstruction),
                " order by l_wthdrw_rvk_time asc ", filter);
}

// The condition on c_is_cmmtftr is the opposite of that in PendingOrders, so no row is returned by
// both. The asset comes straight from TEntrustsCombi, without the detour through TCombi.
std::string PendingCombinations(const PendingFilter& filter) {
  return Oldest(StrCat("select ", kCombinationColumns,
                       " from TEntrustsCombi a, TREENTRUSTS T, tasset c"
                       " where a.l_entrust_serial_no = t.l_cancel_serial_no and a.l_asset_id = c.l_asset_id"
                       " and T.C_REENTRUST_STATUS  = '6' and t.c_is_cmmtftr = '1'"),
                "  order by l_wthdrw_rvk_time asc ", filter);
}

// The caller passes the number of the cancelled combination, which the legs carry as their batch
// number. The sort decides which order becomes leg a and which leg b.
std::string LegsOf(std::int32_t batch_serial_no) {
  return StrCat("select ", kLegColumns,
                " from TEntrusts a, TCombi b, TINSTRUCTION ti where a.l_basecombi_id = b.l_combi_id"
                " and a.l_batch_serial_no = ",
                batch_serial_no, "\r\n", kOptionalInstruction, "\r\n order by a.l_entrust_serial_no ");
}

// Rows 11, 12 and 15 give "11,12,15". An empty span gives an empty text, which makes `in()`
// invalid, so the statements below need at least one row. Oracle also caps the number of entries
// in such a list.
std::string SerialNos(std::span<const TEntrustData* const> rows) {
  std::string serial_nos;
  for (const TEntrustData* row : rows) StrAppend(serial_nos, serial_nos.empty() ? "" : ",", row->l_reentrust_serial_no);
  return serial_nos;
}

// The test for '6' makes the claim exclusive: if two tasks try the same row, the first changes one
// row and the second none.
std::string ClaimOne(std::int32_t serial_no) {
  return StrCat("update treentrusts t set t.c_reentrust_status ='7' where t.l_reentrust_serial_no =", serial_no,
                " and t.c_reentrust_status = '6' ");
}

// The count can be lower than the number of rows listed. With three listed and one no longer in
// '6', two are changed, and the count does not tell which one was missed.
std::string ClaimList(std::string_view serial_nos) {
  return StrCat("update treentrusts t set t.c_reentrust_status ='7' where t.l_reentrust_serial_no in(", serial_nos,
                ") and t.c_reentrust_status = '6' ");
}

// No value changes; the result is the count. As an update it also locks the rows it matches until
// the transaction ends, so their status cannot change under the caller meanwhile.
std::string ConfirmClaim(std::string_view serial_nos) {
  return StrCat("update treentrusts t set t.c_reentrust_status ='7' where t.l_reentrust_serial_no in(", serial_nos,
                ") and t.c_reentrust_status = '7' ");
}

// The test for '7' protects a row that already has an outcome. Once back in '6' the row matches
// the pending queries again, but it is queued only when its number is no longer in
// FReEntrustSerialNoList.
std::string GiveBack(std::string_view serial_nos) {
  return StrCat("update treentrusts t set t.c_reentrust_status ='6' where t.l_reentrust_serial_no in(", serial_nos,
                ") and t.c_reentrust_status = '7' ");
}

// Running it again after success changes nothing, as the row has left '7'. A count of 0 can
// therefore mean that the outcome is already written, which ReadBack and HasOutcomeOf can settle.
// `ending` is kEndOfStatement when the text goes into a Block.
std::string WriteOutcome(const TEntrustData& row, std::string_view ending) {
  return StrCat("update treentrusts t set t.l_entrust_serial_no =", row.l_new_entrust_serial_no,
                ",c_reentrust_status = ", db::Quote(row.c_reentrust_status),
                "  where t.l_reentrust_serial_no =", row.l_reentrust_serial_no, " and c_reentrust_status = '7'",
                ending);
}

// ReadBack takes the columns by position, so their order here is fixed.
std::string ReadOutcomes(std::string_view serial_nos) {
  return StrCat("select l_reentrust_serial_no, c_reentrust_status, l_entrust_serial_no from treentrusts",
                " where l_reentrust_serial_no in(", serial_nos, ")");
}

// In an Oracle update the right-hand sides see the old values, so the case has to repeat the
// subtraction. With 10 entrusted today, cancelling 4 leaves 6 and status '6', while cancelling 10
// leaves 0 and status '1'; a status of '5' stays. Running it twice subtracts twice, as no
// condition guards against a repeat.
const std::string_view kReleasePreentrusts =
    "update TFuturePreentrusts set l_today_entrust_amount = l_today_entrust_amount - ?,"
    " c_status = case when c_status = '5' then c_status when l_today_entrust_amount - ? <= 0 then '1' else '6' end"
    " where l_batch_serial_no = ? and l_basecombi_id = ? and vc_inter_code = ? and c_invest_type = ?"
    " and c_entrust_direction = ?";

// The values follow the question marks of kReleasePreentrusts in order. The cancelled amount comes
// twice because the statement uses it in the subtraction and again in the case.
db::Parameters ReleasePreentrustsParameters(const TEntrustData& row) {
  return {row.l_cancel_amount, row.l_cancel_amount, row.l_batch_serial_no,  row.l_basecombi_id,
          row.vc_inter_code,   row.c_invest_type,   row.c_entrust_direction};
}

// Makes one PL/SQL block, so that several updates travel in one call. Nothing is put between the
// statements, so each must bring its own semicolon, and an empty text would give a block that
// Oracle rejects. The length is not checked here; the frame adds 11 bytes to it.
std::string Block(std::string_view statements) { return StrCat("begin ", statements, " end;"); }

}  // namespace reentrust::sql
