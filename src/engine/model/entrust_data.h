// One waiting re-entrust row on its way through the engine.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"

namespace reentrust {

// Values of c_reentrust_status. Every change in the table is guarded by the status that it replaces.
inline constexpr std::string_view kWaiting = "6";
inline constexpr std::string_view kClaimed = "7";
inline constexpr std::string_view kDone = "5";
inline constexpr std::string_view kGivenUp = "4";

// Values of l_error_code that mean something to the engine.
inline constexpr std::int32_t kCannotBeSent = 20005;
inline constexpr std::int32_t kBelowUnit = 20006;     // given up at once, and nobody is told
inline constexpr std::int32_t kRiskControl = 499999;  // given up at once
inline constexpr std::int32_t kInsufficientAmount = 799999;

struct TEntrustData {
  // The request, from treentrusts. A re_ field overrides its twin in the cancelled order when it is set.
  std::int32_t l_reentrust_serial_no = 0;  // the row's key
  std::int32_t l_re_cancel_serial_no = 0;  // the cancelled order; for a combination, its batch
  std::string c_re_price_type;
  double en_re_entrust_price = 0;
  std::string c_amount_type;  // how the replacement's amount is derived
  double l_re_entrust_amount = 0;
  std::int32_t l_re_operator_no = 0;
  std::string c_is_cmmiftr;  // "1" for a combination
  std::string vc_re_ip_address;
  std::string vc_re_mac;
  std::string vc_re_volserial_no;
  std::string vc_re_terminalinfo_extend;
  std::string vc_re_adviser_station;
  std::int32_t l_re_invest_adviser = 0;
  std::string c_reentrust_status;  // as read, and later the outcome; never proof of a claim
  std::int32_t l_message_subtype = 0;

  // The cancelled order.
  std::int32_t l_entrust_serial_no = 0;
  std::int32_t l_operator_no = 0;
  std::int32_t l_fund_id = 0;
  std::int32_t l_asset_id = 0;
  std::int32_t l_basecombi_id = 0;
  std::string c_market_no;
  std::string vc_stockholder_id;
  std::string vc_seat_id;
  std::string vc_inter_code;
  std::string c_invest_type;
  std::string vc_report_code;
  std::string c_launch_flag;
  std::string c_entrust_direction;
  double l_entrust_amount = 0;
  double en_entrust_price = 0;
  std::int32_t l_batch_serial_no = 0;
  std::int32_t l_instance_id = 0;
  std::string c_price_type;
  std::string c_fair_flag;
  std::int32_t l_autotrade_no = 0;
  std::string vc_broker_no;
  std::string vc_valid_type;
  std::string vc_trade_seat;
  std::string c_close_direction;
  std::int32_t l_schema_id = 0;
  std::string c_busin_class;
  std::int32_t l_trace_no = 0;
  std::int32_t l_reentrust_flag = 0;
  std::string c_special_flag;  // "2" when the order came from a futures pre-entrust
  std::int32_t l_detail_id = 0;
  std::int32_t en_min_volume = 0;
  std::string vc_third_reff;
  std::string c_entrust_origin;
  std::int32_t l_invest_adviser = 0;
  std::string vc_adviser_station;
  std::string c_trade_option;
  std::int32_t l_extsystem_id = 0;
  std::string c_approve_flag;
  std::string vc_ip_address;
  std::string vc_mac;
  std::string vc_volserial_no;
  std::string vc_terminalinfo_extend;
  std::int32_t iJudgeInstruction = 0;
  std::int32_t judgeinstrustion = 0;
  std::int32_t l_daily_instruction_no = 0;
  std::int32_t l_index_daily_modify = 0;
  std::int32_t l_instruction_no = 0;
  std::int32_t l_index_modify_instruction = 0;
  std::int32_t judgecashavailable = 0;
  std::int32_t judgesecravailable = 0;
  std::int32_t l_entrust_count = 0;
  std::int32_t iOverInstProcess = 0;
  double en_spring_price = 0;
  std::int32_t judgerisk = 0;
  std::int32_t l_origin_open_date = 0;
  std::string vc_origin_deal_no;
  double l_cancel_amount = 0;
  std::string c_stock_type;
  std::string c_dma;
  std::int32_t l_strategy_no = 0;
  std::string vc_mlt_strategy_parameter;  // the 24 algorithm parameters, joined by ';'
  std::string vc_strategy_parameter;      // the same, joined by '|'
  std::string vc_summary;
  std::string c_cashgroup_prop;

  // What has become of the row so far.
  bool claimed = false;                      // a statement of this task has taken it from '6' to '7'
  bool requeued = false;                     // claimed, and in a work list since it was last found claimed
  bool requested = false;                    // a request has left for it
  std::int32_t l_deal_count = 0;             // failed attempts
  std::string vc_error_msg;                  // their texts, for the log
  std::int32_t l_error_code = 0;             // the code of the last one
  platform::Tick l_last_call_time = 0;       // when it was queued again; 0 before that
  platform::Tick l_query_time = 0;           // when it was read
  std::string l_wthdrw_rvk_time;             // when the cancellation was confirmed
  std::int32_t l_new_entrust_serial_no = 0;  // the replacement order; for a combination, its batch
  std::string vc_mc_error_msg;               // the reason that the user is told
};

// Whoever holds the pointer is the only one to touch the row; moving it hands the row over.
using Row = std::unique_ptr<TEntrustData>;
using Rows = std::vector<Row>;

// The two orders that a combination is made of.
struct Legs {
  TEntrustData a;
  TEntrustData b;
};

// The request's own value where it has one, else the cancelled order's.
std::int32_t GetReOperatorNo(const TEntrustData& row);
std::int32_t GetReInvestAdviser(const TEntrustData& row);
const std::string& GetReAdviserStation(const TEntrustData& row);
const std::string& GetReIpAddress(const TEntrustData& row);
const std::string& GetReMac(const TEntrustData& row);
const std::string& GetReVolSerialNo(const TEntrustData& row);
const std::string& GetReTerminalInfoExtend(const TEntrustData& row);

// The row for the logs, as "[name=value]" items. As a part of a log line it costs nothing unless the line is written.
void AppendText(std::string& out, const TEntrustData& row);
std::string EntrustDataToText(const TEntrustData& row);

}  // namespace reentrust
