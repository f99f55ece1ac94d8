#include "engine/roles/session_watchdog.h"

#include "support/delay.h"

namespace reentrust {
namespace {

constexpr std::chrono::milliseconds kStopPause(100);

}  // namespace

SessionWatchdog::SessionWatchdog(TaskState& task, Timing timing)
    : task_(task), timing_(timing), thread_([this](const std::stop_token& stop) {
        std::unique_lock lock(mutex_);
        while (!wake_.wait_for(lock, stop, timing_.round, [] { return false; }) && !stop.stop_requested()) Round();
      }) {}

void SessionWatchdog::Round() try {
  task_.sessions.Round();
  if (!task_.FStop || task_.sessions.Empty() || GaveUp()) return;
  const platform::Tick stop = task_.StopTick();
  if (std::chrono::milliseconds(platform::TicksSince(stop)) < timing_.stop_patience) return;
  task_.log.WriteErrorLog("[AwaitSessions]任务停止", timing_.stop_patience.count() / 1000,
                          "秒后数据库仍未应答，未反填的委托记入错误日志。");
  task_.sessions.GiveUp();
  CancelRetries(task_);
  given_up_for_ = stop;
} catch (const std::exception& error) {
  task_.log.WriteErrorLog("[SessionWatch]", error.what());  // and the next round tries again
}

void ReportOverdueStatements(TaskState& task) {
  for (const std::string& text : task.sessions.TakeTextsForHost()) task.Report(StatusKind::kError, text);
}

void AwaitSessions(TaskState& task, const SessionWatchdog& watchdog) {
  while (!task.sessions.Empty() && !watchdog.GaveUp()) {
    ReportOverdueStatements(task);
    Delay(kStopPause);
  }
  ReportOverdueStatements(task);
}

void CancelRetries(TaskState& task) {
  const auto cancel = [&](Row row) {
    if (!row->claimed) return;
    row->c_reentrust_status = kGivenUp;
    task.sessions.PutOnRecord(*row, kNotWritten);
  };
  while (Row row = task.PopOrder()) cancel(std::move(row));
  while (Row row = task.PopCombination()) cancel(std::move(row));
}

}  // namespace reentrust
