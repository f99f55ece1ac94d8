/*
 * Settles rows whose orders were not placed. A counted failure goes through ReDealEntrustData,
 * which raises the attempt count and then releases the row, gives it up or puts it back on a work
 * list. Giving up requires the claim, so GiveUp and Reject first pass through ClaimOrRelease, and
 * a row that fails there causes no message to the user and no failure count. Rows are passed by
 * value: whoever calls in here has parted with the row and must copy beforehand what it still
 * needs.
 */
#include "engine/process/retry.h"

#include "engine/process/user_message.h"
#include "engine/settings.h"
#include "engine/sql/claim.h"
#include "engine/sql/write_back.h"

namespace reentrust {
namespace {

std::int32_t SvcIdOf(SvcKind kind) {
  if (kind == SvcKind::kArbitrage) return kArbitrageSvcId;
  return kind == SvcKind::kBasket ? kBasketSvcId : kSingleSvcId;
}

// A row whose claim could not be confirmed may still be ours in the table, so it is put on record as given up.
bool ClaimOrRelease(Worker& worker, Row& row) {
  // The result holds an error text when the update failed, so this is the case of an earlier claim
  // whose confirmation raised an error. The caller gets false and does nothing more with the row.
  if (UpdateReentrustStatus(worker.db, *row) && row->claimed && row->requeued) {
    row->c_reentrust_status = kGivenUp;
    worker.db.PutOnRecord(*row, kNotWritten);
    return false;
  }
  if (IsOurs(*row)) return true;
  Release(worker, std::move(row));
  return false;
}

// Joins the errors of successive attempts with semicolons: "a" followed by "b" gives "a;b", with
// no separator in front of the first.
void AddToHistory(TEntrustData& row, std::string_view error_text) {
  StrAppend(row.vc_error_msg, row.vc_error_msg.empty() ? "" : ";", error_text);
}

// The work list has the row from now on, and the watch keeps a claimed one there.
void Requeue(Worker& worker, Row row, SvcKind kind) {
  TaskState& task = worker.task;
  // A row that was claimed comes back only to have its claim confirmed; an unclaimed one is
  // claimed afresh. The dispatchers read this mark to tell a row that has gone from a claim that
  // failed.
  row->requeued = row->claimed;
  // The wait grows with the count: after the second failed attempt it is 2000 ms. A confirmation
  // retry does not raise the count, so its wait does not grow.
  worker.db.Requeue(*row, std::chrono::milliseconds(BackOffMs(*row)));
  // Copied because the row is moved into the list before the log line is written.
  const std::int32_t serial_no = row->l_reentrust_serial_no;
  row->l_last_call_time = platform::TickCount();
  // Arbitrage rows have a queue of their own. Basket and single rows share one list, which is
  // changed only under its lock here.
  if (kind == SvcKind::kArbitrage) {
    task.FCmmtftrEntrustQueue.Push(std::move(row));
    task.log.WriteDetailLog("[ReDealEntrustData]FCmmtftrEntrustQueue.Push(", serial_no, ")");
  } else {
    const std::lock_guard lock(task.FOrderListLock);
    task.FReEntrustOrderList.push_back(std::move(row));
    task.log.WriteDetailLog("[ReDealEntrustData]FReEntrustOrderList.add(", serial_no, ")");
  }
}

// The error code is looked at before the count, so a row refused by risk control gets its own line
// even when its attempts have also run out. The stop is the remaining case. For a row below the
// minimum unit TellUser writes the line.
void LogGiveUp(TaskLog& log, const TEntrustData& row) {
  const std::int32_t limit = gReentrustSetting.iCallSvcFailCount;
  if (row.l_error_code == kBelowUnit) return;
  if (row.l_error_code == kCannotBeSent) {
    log.WriteErrorLog("[ReDealEntrustData]补单失败，", row);
  } else if (row.l_error_code == kRiskControl) {
    log.WriteDetailLog("[ReDealEntrustData]补单失败[l_reentrust_serial_no=", row.l_reentrust_serial_no, "]");
  } else if (row.l_deal_count >= limit) {
    log.WriteErrorLog("[ReDealEntrustData][", limit, "]次调用失败后，不再调用。", row);
  } else {
    log.WriteErrorLog("[ReDealEntrustData]任务停止，不再调用。", row);
  }
}

// A message that cannot be sent must not cost the rest of a basket its outcomes, so the error stops here.
void TellUser(const TaskState& task, const TEntrustData& row) {
  if (row.l_error_code == kBelowUnit) {
    return task.log.WriteDetailLog(
        "[ReDealEntrustData][SendReEntrustMsg]因不满足最小买卖单位的原因导致不补单的，不算失败，不发消息");
  }
  try {
    SendReEntrustMsg(task.FHostRecord, kReentrustFailedMsgType, row.l_message_subtype, row,
                     FailureMode::kCancelledNotReplaced);
  } catch (const std::exception& error) {
    return task.ReportError("[SendReEntrustMsg]出错，原委托序号为", row.l_re_cancel_serial_no, "：", error.what());
  }
  task.log.WriteDetailLog("[ReDealEntrustData][SendReEntrustMsg][l_reentrust_serial_no=", row.l_reentrust_serial_no,
                          "][l_message_subtype = ", row.l_message_subtype,
                          "][l_re_cancel_serial_no=", row.l_re_cancel_serial_no,
                          "][l_re_operator_no=", row.l_re_operator_no, "]][vc_mc_error_msg=", row.vc_mc_error_msg, "]");
}

// The order matters: first the claim, then the status in the table, then the user's message and
// the monitor's count.
void GiveUp(Worker& worker, Row row, std::int32_t svc_id) {
  if (!ClaimOrRelease(worker, row)) return;
  LogGiveUp(worker.log(), *row);
  row->c_reentrust_status = kGivenUp;
  // A failed write is reported to the host, but the user is still told and the failure still
  // counted.
  if (!BackFillEntrust2Reentrust(worker.db, *row).written) {
    worker.task.Report(StatusKind::kError, "[ReDealEntrustData]", worker.Name(),
                       "补单失败，反填撤补表失败。原委托序号为", row->l_re_cancel_serial_no, "，撤补序号为",
                       row->l_reentrust_serial_no);
  }
  worker.log().WriteDetailLog(
      "[ReDealEntrustData][BackFillEntrust2Reentrust][l_reentrust_serial_no=", row->l_reentrust_serial_no, "]");
  TellUser(worker.task, *row);
  worker.log().WriteDetailLog("[ReDealEntrustData]PostMessage iSvcId=", svc_id);
  worker.task.Count({.iSvcId = svc_id, .iFailCount = 1});
}

}  // namespace

// With a limit of 3, the first two failures put the row back with waits of one and two seconds;
// the third raises the count to 3, which reaches the limit, and the row is given up.
void ReDealEntrustData(Worker& worker, Row row, std::string_view error_text, SvcKind kind) {
  const std::int32_t limit = gReentrustSetting.iCallSvcFailCount;
  AddToHistory(*row, error_text);
  // Raised before the decision, because both the limit test and the wait in Requeue use the new
  // value.
  ++row->l_deal_count;
  worker.log().WriteDetailLog("[ReDealEntrustData]进入[l_reentrust_serial_no=", row->l_reentrust_serial_no, "][sErrMsg",
                              error_text, "][l_deal_count=", row->l_deal_count, "][iCallSvcFailCount=", limit, "]");

  // Read once, so that both tests below see the same answer even if the stop begins between them.
  const bool stopping = worker.task.FStop;
  const bool hopeless = row->l_error_code == kBelowUnit || row->l_error_code == kRiskControl;
  // Comes first, so during a stop an unclaimed row is left to the table even if it is hopeless or
  // out of attempts.
  if (stopping && !row->claimed) {
    Release(worker, std::move(row));
  } else if (stopping || hopeless || row->l_deal_count >= limit) {
    GiveUp(worker, std::move(row), SvcIdOf(kind));
  } else {
    Requeue(worker, std::move(row), kind);
  }
  worker.log().WriteDetailLog("[ReDealEntrustData]处理结束。");
}

// Each row is judged by its own count and code, so one failed basket can leave some rows waiting
// and others given up.
void ReDealEntrustData(Worker& worker, Rows rows, std::string_view error_text, SvcKind kind) {
  worker.log().WriteDetailLog("[ReDealEntrustData]-List 进入。");
  for (Row& row : rows) ReDealEntrustData(worker, std::move(row), error_text, kind);
  worker.log().WriteDetailLog("[ReDealEntrustData]-List处理结束。");
}

void Reject(Worker& worker, Row row, const Rejection& rejection, SvcKind kind) {
  // Claimed before anything is reported, so that a row which is not ours causes no word to the
  // host.
  if (!ClaimOrRelease(worker, row)) return;
  row->l_error_code = rejection.code;
  row->vc_error_msg = row->vc_mc_error_msg = rejection.reason;

  const bool single = kind == SvcKind::kSingle;
  const bool below_unit = rejection.code == kBelowUnit;
  const std::int32_t order = row->l_re_cancel_serial_no;
  const std::string text = below_unit
                               ? StrCat("提示信息", single ? ":" : "：", "原委托序号为", order, "的", rejection.reason)
                               : StrCat("错误信息:原委托序号为", order, "补单失败原因：", rejection.reason);
  worker.task.Report(below_unit ? StatusKind::kHint : StatusKind::kError, text);
  if (single) worker.log().WriteErrorLog("[DealSingleSvc]线程[", worker.index, "]", text);
  AddToHistory(*row, kind == SvcKind::kBasket ? rejection.reason : text);
  GiveUp(worker, std::move(row), SvcIdOf(kind));
}

void Release(Worker& worker, Row row) {
  worker.db.Settle(*row);
  worker.task.FReEntrustSerialNoList.Remove4ReEntrustList(row->l_reentrust_serial_no);
}

void RetryConfirmation(Worker& worker, Row row, SvcKind kind) {
  // The attempt count is left alone on both paths.
  if (worker.task.FStop) return GiveUp(worker, std::move(row), SvcIdOf(kind));
  Requeue(worker, std::move(row), kind);
}

void Recover(Worker& worker, Row row, std::string_view error_text, SvcKind kind) {
  // An unclaimed row keeps neither the error text nor a count of this failure.
  if (!row->claimed) return Release(worker, std::move(row));
  ReDealEntrustData(worker, std::move(row), error_text, kind);
}

void Abandon(Worker& worker, Row row) {
  if (!row->claimed) return Release(worker, std::move(row));
  // No SvcKind is passed in, so the monitor's number comes from the row's own traits. It is worked
  // out in a statement of its own because the next one moves the row away.
  const std::int32_t svc_id = MonitorSvcId(JudgeCallSvc(worker.Traits(*row)));
  GiveUp(worker, std::move(row), svc_id);
}

void SetListErrorMsg(const Rows& rows, std::string_view text) {
  for (const Row& row : rows) row->vc_mc_error_msg = text;
}

}  // namespace reentrust
