#include "engine/process/call.h"

#include "engine/sql/claim.h"
#include "engine/sql/failures.h"

namespace reentrust {

namespace {

// Puts the rows back as they were before SendRequest, and says why nothing left. Short of memory, it says less.
Sending Unsent(const Worker& worker, const std::string& service, std::span<const Row> rows,
               const std::vector<bool>& requested, std::string_view why) noexcept {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    rows[i]->requested = requested[i];
    worker.db.Hold(*rows[i], requested[i] ? Progress::kRetrying : Progress::kNotSent);  // held: takes no memory
  }
  Sending sending;
  try {
    sending.unsent = StrCat(worker.Name(), "调用服务[", service, "]前出错，委托未发送：", why);
  } catch (...) {
    sending.unsent = "委托未发送";  // short enough to need no memory
    worker.log().NoteMemoryRanOut();
  }
  worker.task.Report(StatusKind::kFailure, sending.unsent);
  worker.log().WriteErrorLog(sending.unsent);
  return sending;
}

}  // namespace

Sending SendRequest(Worker& worker, const std::string& service, const std::string& request, std::span<const Row> rows) {
  for (const Row& row : rows) {
    if (!IsOurs(*row)) throw std::logic_error(StrCat("row ", row->l_reentrust_serial_no, " is not claimed"));
  }
  std::vector<bool> before;
  try {
    before.reserve(rows.size());
  } catch (const std::bad_alloc&) {
    return Unsent(worker, service, {}, before, "内存不足");  // nothing has changed yet
  }
  for (const Row& row : rows) before.push_back(row->requested);
  for (const Row& row : rows) {
    row->c_reentrust_status = kClaimed;  // the outcome of an earlier attempt must not pass for this one's
    row->l_error_code = 0;
    row->requested = true;
    worker.db.Hold(*row, Progress::kSent);
  }
  if (!worker.db.AwaitLines(rows, [&] { return worker.task.FStop.load(); })) {
    return Unsent(worker, service, rows, before, "任务停止");
  }
  try {
    return {worker.services.CallService(service, request), {}};
  } catch (const NotSent& error) {
    return Unsent(worker, service, rows, before, error.what());
  } catch (...) {
    for (const Row& row : rows) worker.db.PutOnRecord(*row, "调用服务时发生异常，委托结果未知");
    throw;
  }
}

void HoldOutcome(const Worker& worker, TEntrustData& row, const Outcome& outcome) {
  if (const auto* placed = std::get_if<Placed>(&outcome)) {
    row.c_reentrust_status = kDone;
    if (placed->serial_no) row.l_new_entrust_serial_no = placed->serial_no->value();
    worker.db.Hold(row, Progress::kSettling);
  } else if (const auto* refused = std::get_if<Refused>(&outcome)) {
    row.vc_mc_error_msg = refused->reason;
    worker.db.Hold(row, Progress::kRefused);
  } else {
    // For the line: should the order exist, this may find it.
    if (const auto serial_no = std::get<Unknown>(outcome).serial_no) row.l_new_entrust_serial_no = serial_no->value();
    worker.db.Hold(row, Progress::kUnknown);
  }
}

void ReportWithReply(const Worker& worker, std::string_view text, std::string_view reply) {
  worker.task.Report(StatusKind::kError, text);
  worker.log().WriteErrorLog(text, ",[", reply, "]");
}

std::string FailedCallText(const Worker& worker, std::string_view service, const Refused& refused) {
  const std::string code = refused.code ? StrCat(",错误代码：", *refused.code, "，错误信息") : "";
  return StrCat(worker.Name(), "调用服务[", service, "]出错", code, "：", refused.reason);
}

}  // namespace reentrust
