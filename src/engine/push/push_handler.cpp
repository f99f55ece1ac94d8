/*
 * Turns a pushed cancellation into a wake-up for one of two lists, arbitrage or ordinary orders.
 * The push is unpacked, filtered to orders that await a replacement, and classified by the same
 * JudgeCallSvc that the engine applies to rows. The task's state is shared with the other threads,
 * and nothing but a serial number and its market is handed over.
 */
#include "engine/push/push_handler.h"

#include "engine/rules/classify.h"
#include "support/soh_packet.h"

namespace reentrust {
namespace {

struct Cancellation {
  std::string trace_no;
  std::string market_no;
  std::string busin_class;
  std::string launch_type;
  std::string special_flag;
  std::int32_t entrust_serial_no;
};

// An exception while the columns are read costs only this push: it is logged and the caller gets
// nothing.
std::optional<Cancellation> Read(const TUnPackEx& push, TaskLog& log) {
  const auto text = [&](std::string_view column) { return push.FieldByName(column).AsString(); };
  try {
    return Cancellation{text("trace_no"),     text("market_no"),
                        text("busin_class"),  text("entrust_launch_type"),
                        text("special_flag"), push.FieldByName("entrust_serial_no").AsInteger()};
  } catch (const std::exception& error) {
    log.WriteErrorLog("撤成主推出错：", error.what());
    return std::nullopt;
  }
}

// The blank is ruled out first, since an empty text would be found in any list. " 2 " is trimmed
// and passes, "3" does not, and class "q" is refused whatever its trace_no.
bool AwaitsReplacement(const Cancellation& order) {
  return !IsBlank(order.trace_no) && Contains(",1,2,", Trim(order.trace_no)) && order.busin_class != "q";
}

// Falls back from the general column to the buy column, and then to "V" for class "r". A leading
// zero is dropped from two-character codes only: "03" becomes "3", while "13" and "0" stay as they
// are.
std::string Direction(const TUnPackEx& push, const Cancellation& order) {
  std::string direction = push.FindField("entrust_direction").AsString();
  if (direction.empty()) direction = push.FindField("entrust_direction_buy").AsString();
  if (direction.empty() && order.busin_class == "r") return "V";
  return direction.size() == 2 && direction[0] == '0' ? direction.substr(1) : direction;
}

}  // namespace

void OnSubscribeDataReceived(TaskState& task, std::string_view data) {
  task.log.WriteMsgLog("[TTranReentrustTask.OnSubscribeDataReceived]进入委托撤成回调函数！Data=", data);
  TUnPackEx push;
  push.SetBuffer(data);
  const std::optional<Cancellation> order = Read(push, task.log);
  if (!order || !AwaitsReplacement(*order)) return;

  // The special flag counts only in a commodity market; elsewhere a "4" is passed on as "0".
  const bool flagged = order->special_flag == "4" && IsCommodityMarket(order->market_no);
  const bool combination =
      JudgeCallSvc({order->market_no, order->busin_class, Direction(push, *order), order->launch_type,
                    flagged ? "1" : "0", task.Parameters().FsSys70013}) == DealKind::CMMTFTR_ENTR;
  WakeUpList& wake_ups = combination ? task.FCmmtftrMsgList : task.FEntrustMsgList;
  // Logged only when the list accepts the offer.
  if (wake_ups.Offer(order->entrust_serial_no, {order->market_no})) {
    task.log.WriteMsgLog(combination ? "主推组合套利委托" : "主推普通委托");
  }
}

void OnSubscribeError(const TaskState& task, std::int32_t code, std::string_view message) {
  // Once the task is stopping, subscription errors are neither logged nor reported.
  if (task.FStop) return;
  task.log.WriteErrorLog("[订阅服务出错]:ErrCode=", code, "  ErrMsg=", message);
  task.Report(StatusKind::kError, "订阅服务出错ErrCode[", code, "]ErrMsg[", message, "]");
}

}  // namespace reentrust
