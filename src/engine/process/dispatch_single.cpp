/*
 * Sends rows one by one through the single-order service, in the order pack, claim, call. A row
 * leaves the caller's hands by being moved, whether it is sent, retried, given up or released,
 * which leaves an empty pointer behind. The list version relies on this: it passes on the rows
 * that have a single-order service and then erases the emptied places, so that what remains is for
 * the caller to send in another way.
 */
#include "engine/process/call.h"
#include "engine/process/dispatch.h"
#include "engine/process/dispatch_steps.h"
#include "engine/sql/claim.h"

namespace reentrust {
namespace {

std::string Tag(const Worker& worker) { return StrCat("[DealSingleSvc]线程[", worker.index, "]"); }

// Nothing when the row cannot be sent; it has then been dealt with.
std::optional<std::string> Pack(Worker& worker, Row& row) {
  Packed packed;
  try {
    packed = PackSingleSvc(*row, worker.Packing());
  } catch (const std::exception& error) {
    const std::string text = ReportPackError(worker, *row, "[PackSingleSvc]", error);
    worker.log().WriteErrorLog(Tag(worker), text, "，明细：", *row);
    // The text is built and the details are logged first, because the row is gone after this. Only
    // a claimed row is charged with a failed attempt.
    Recover(worker, std::move(row), text, SvcKind::kSingle);
    return std::nullopt;
  }
  return RequestOrReject(worker, row, packed, SvcKind::kSingle);
}

// Takes over a row that has been packed but not sent. It is moved out on each path, so the caller
// has nothing left to settle.
void ClaimAndCall(Worker& worker, Row& row, const std::string& request) {
  TaskLog& log = worker.log();
  const std::string tag = Tag(worker);
  log.WriteDetailLog(tag, "PackSingleSvc success, aEntrustData-PKG[", request, "]");
  const bool requeued = row->requeued;
  const std::optional<std::string> error = UpdateReentrustStatus(worker.db, *row);
  // The stop is tested between the claim and the call: a row that is ours but not yet sent can
  // still be given up.
  if (IsOurs(*row) && worker.task.FStop) return Abandon(worker, std::move(row));
  if (IsOurs(*row)) {
    log.WriteDetailLog(tag, "UpdateReentrustStatus success-aEntrustData");
    CallSingleService(worker, request, std::move(row));
    log.WriteDetailLog(tag, "CallSingleService end-aEntrustData");
    return;
  }
  // The stop has left it waiting, or its confirmation found it gone, and said so.
  if (!error && (worker.task.FStop || requeued)) return Release(worker, std::move(row));
  const std::string problem = StrCat("更新撤补委托状态出错,l_reentrust_serial_no=", row->l_reentrust_serial_no);
  const std::string text = StrCat(worker.Name(), "出错", problem, ",", error.value_or(""));
  worker.task.Report(StatusKind::kError, worker.Name(), problem);
  log.WriteErrorLog(tag, text);
  // A claim that changed nothing without raising an error ends in a plain release here, with no
  // attempt counted.
  SettleUnclaimed(worker, std::move(row), error.has_value(), text, SvcKind::kSingle);
}

}  // namespace

void DealSingleSvc(Worker& worker, Row& row) {
  if (worker.task.FStop) return Abandon(worker, std::move(row));
  worker.log().WriteDetailLog("[DealSingleSvc]线程[", worker.index, "]进入。");
  // When Pack returns nothing it has already disposed of the row.
  if (const std::optional<std::string> request = Pack(worker, row)) ClaimAndCall(worker, row, *request);
  worker.log().WriteDetailLog("[DealSingleSvc]线程[", worker.index, "]处理结束。");
}

void DealSingleSvc(Worker& worker, Rows& rows) {
  TaskLog& log = worker.log();
  const std::string tag = Tag(worker);
  log.WriteDetailLog(tag, "DealSingleSvc-List 进入。");
  for (Row& row : rows) {
    const DealKind kind = JudgeSingleService(worker.Traits(*row));
    // Rows of a kind without a service name stay in the list untouched.
    if (GetSingleSvcName(kind)) {
      log.WriteDetailLog(tag, "DealSingleSvc bgein.eJudgeResult=", kind);
      DealSingleSvc(worker, row);
      log.WriteDetailLog(tag, "DealSingleSvc end.eJudgeResult=", kind);
    } else {
      log.WriteDetailLog(tag, ",判断不采用单笔模式，重新加入原队列调用篮子服务。", *row);
    }
  }
  // Erased only after the loop, as removing elements inside it would upset the iteration.
  std::erase(rows, nullptr);
  log.WriteDetailLog(tag, "DealSingleSvc-List 结束。");
}

}  // namespace reentrust
