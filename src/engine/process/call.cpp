#include "engine/process/call.h"

#include "engine/sql/claim.h"
#include "engine/sql/failures.h"

namespace reentrust {

CallResult SendRequest(Worker& worker, const std::string& service, const std::string& request,
                       std::span<const Row> rows) {
  for (const Row& row : rows) {
    if (!IsOurs(*row)) throw std::logic_error(StrCat("row ", row->l_reentrust_serial_no, " is not claimed"));
    row->c_reentrust_status = kClaimed;  // the outcome of an earlier attempt must not pass for this one's
    row->l_error_code = 0;
    row->requested = true;
    worker.db.Hold(*row, Progress::kSent);
  }
  try {
    return worker.services.CallService(service, request);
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
