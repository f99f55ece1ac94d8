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

bool SessionWatchdog::GaveUp() const {
  const std::lock_guard lock(state_);
  return task_.FStop && given_up_for_ == task_.StopTick();
}

bool SessionWatchdog::FinishStop() {
  const std::lock_guard lock(state_);
  const platform::Tick stop = task_.StopTick();
  if (given_up_for_ == stop) return recorded_;
  if (!task_.sessions.Empty() || !task_.sessions.AllOnRecord()) return false;
  finished_for_ = stop;
  return true;
}

void SessionWatchdog::Round() try {
  task_.sessions.Round();
  if (!task_.FStop) return;
  {
    const std::lock_guard lock(state_);
    const platform::Tick stop = task_.StopTick();
    if (finished_for_ == stop) return;
    if (given_up_for_ != stop) {
      if (std::chrono::milliseconds(platform::TicksSince(stop)) < timing_.stop_patience) return;
      if (!task_.sessions.Empty()) {
        task_.log.WriteErrorLog("[AwaitSessions]任务停止", timing_.stop_patience.count() / 1000,
                                "秒后数据库仍未应答，未反填的委托记入错误日志。");
      }
      task_.sessions.GiveUp();
      CancelRetries(task_);
      given_up_for_ = stop;
      recorded_ = false;
    }
    if (recorded_) return;
  }
  AfterGiveUp();
} catch (const std::exception& error) {
  task_.log.WriteErrorLog("[SessionWatch]", error.what());  // and the next round tries again
}

// Thread 1 may be kept, by the driver or by the host, so the watch sees to it that the host hears that all is on
// record. It sends nothing more after that: the host may then destroy the task.
void SessionWatchdog::AfterGiveUp() {
  ReportOverdueStatements(task_);
  if (!task_.sessions.AllOnRecord()) return;
  task_.Report(StatusKind::kError, TASK_STOP_RECORDED_TEXT "任务停止", timing_.stop_patience.count() / 1000,
               "秒后，线程所持委托均已记入错误日志", task_.sessions.AnyWithHost() ? "或报送主机" : "", "。");
  const std::lock_guard lock(state_);
  recorded_ = true;
}

void ReportOverdueStatements(TaskState& task) {
  task.sessions.SendTextsForHost([&](const std::string& text) { task.Report(StatusKind::kError, text); });
}

void AwaitSessions(TaskState& task, SessionWatchdog& watchdog) {
  for (;;) {
    ReportOverdueStatements(task);
    if (watchdog.FinishStop()) return;
    Delay(kStopPause);
  }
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
