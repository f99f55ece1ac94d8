#include "engine/roles/passes.h"

namespace reentrust {

std::string ReportPassError(Worker& worker, std::string_view routine, const std::exception& error) {
  const std::string text = StrCat(worker.Name(), "出错：", error.what());
  worker.task.Report(StatusKind::kError, text);
  worker.log().WriteErrorLog(routine, text);
  worker.db.ReconnectAfter(error);
  return text;
}

std::int64_t WaitedMs(TaskLog& log, std::string_view tag, const TEntrustData& row) {
  const std::uint32_t waited = platform::TicksSince(row.l_last_call_time);
  log.WriteDetailLog(tag, row.l_reentrust_serial_no, ",carDelay =", waited, ",l_last_call_time=", row.l_last_call_time,
                     ",l_deal_count=", row.l_deal_count);
  return waited;
}

}  // namespace reentrust
