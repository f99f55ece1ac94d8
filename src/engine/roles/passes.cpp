/*
 * Gives the passes their error report, which goes to the host and the error log before the
 * reconnect is tried, and their measure of how long a row has waited.
 */
#include "engine/roles/passes.h"

namespace reentrust {

std::string ReportPassError(Worker& worker, std::string_view routine, const std::exception& error) noexcept {
  std::string text;
  try {
    text = StrCat(worker.Name(), "出错：", error.what());
  } catch (...) {
    worker.log().NoteMemoryRanOut();  // the error's own text goes out alone
  }
  // Falling back to what() needs no allocation, so the report goes out even when StrCat threw.
  const std::string_view said = text.empty() ? std::string_view(error.what()) : text;
  worker.task.Report(StatusKind::kError, said);
  worker.log().WriteErrorLog(routine, said);
  try {
    worker.db.ReconnectAfter(error);
  } catch (...) {
    worker.log().NoteMemoryRanOut();  // the next statement finds the connection as it is
  }
  return text;
}

std::int64_t WaitedMs(TaskLog& log, std::string_view tag, const TEntrustData& row) {
  const std::uint32_t waited = platform::TicksSince(row.l_last_call_time);
  log.WriteDetailLog(tag, row.l_reentrust_serial_no, ",carDelay =", waited, ",l_last_call_time=", row.l_last_call_time,
                     ",l_deal_count=", row.l_deal_count);
  return waited;
}

}  // namespace reentrust
