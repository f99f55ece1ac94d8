#include "engine/roles/session_watchdog.h"

#include "support/delay.h"

namespace reentrust {
namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kStopPause = 100ms;

// A claimed row whose retry the stop has cancelled would have been given up.
void LogWaitingRetry(TaskLog& log, Row row) {
  if (!row->claimed) return;
  row->c_reentrust_status = kGivenUp;
  LogUnsettled(log, *row, kNotWritten);
}

}  // namespace

// The log comes first: the host may not take the text.
void ReportOverdueStatements(TaskState& task) {
  const bool host_answers = !task.sessions.HostMayBeKept();
  for (const std::string& text : task.sessions.Overdue()) {
    task.log.WriteErrorLog(text);
    if (host_answers) task.Report(StatusKind::kError, text);
  }
}

void AwaitSessions(TaskState& task, std::chrono::milliseconds patience) {
  const platform::Tick start = task.StopTick();
  while (!task.sessions.Empty()) {
    ReportOverdueStatements(task);
    if (std::chrono::milliseconds(platform::TicksSince(start)) >= patience) {
      task.log.WriteErrorLog("[AwaitSessions]任务停止", patience.count() / 1000,
                             "秒后数据库仍未应答，未反填的委托记入错误日志。");
      task.sessions.GiveUp();
      while (Row row = task.PopOrder()) LogWaitingRetry(task.log, std::move(row));
      while (Row row = task.PopCombination()) LogWaitingRetry(task.log, std::move(row));
      return;
    }
    Delay(kStopPause);
  }
}

}  // namespace reentrust
