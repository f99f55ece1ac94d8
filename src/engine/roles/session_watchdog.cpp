#include "engine/roles/session_watchdog.h"

#include "platform/window.h"
#include "support/delay.h"
#include "support/named_thread.h"

namespace reentrust {
namespace {

constexpr std::chrono::milliseconds kStopPause(100);
constexpr std::chrono::milliseconds kSendPause(100);

}  // namespace

SessionWatchdog::SessionWatchdog(TaskState& task, Timing timing)
    : task_(task),
      timing_(timing),
      sender_(MakeNamedThread("[SessionWatchdog]报送主机的线程无法创建", [this] { Send(); })) {
  try {
    thread_ = MakeNamedThread("[SessionWatchdog]巡查线程无法创建", [this] {
      std::unique_lock lock(mutex_);
      while (!wake_.wait_for(lock, timing_.round, [this] { return ending_; })) {
        lock.unlock();
        Round();
        lock.lock();
      }
    });
  } catch (...) {
    End();
    throw;
  }
}

SessionWatchdog::~SessionWatchdog() { End(); }

// The watch first, so that the sender has the last of its texts. The sender may be waiting for this very thread to
// answer it.
void SessionWatchdog::End() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  for (std::unique_lock lock(mutex_); !sender_ended_;) {
    lock.unlock();
    platform::DispatchMessages();
    platform::WaitForMessages(std::chrono::milliseconds(10));
    lock.lock();
  }
  sender_.join();
}

bool SessionWatchdog::GaveUp() const {
  const std::lock_guard lock(state_);
  return task_.FStop && given_up_for_ == task_.StopTick();
}

bool SessionWatchdog::FinishStop() {
  const std::lock_guard lock(state_);
  const platform::Tick stop = task_.StopTick();
  if (given_up_for_ == stop) return stop_text_ != 0 && task_.sessions.HostHasHad(stop_text_);
  if (!task_.sessions.Empty() || !task_.sessions.AllOnRecord()) return false;
  finished_for_ = stop;
  return true;
}

// Whatever fails is left as it was for the next round; the handler allocates nothing.
void SessionWatchdog::Round() noexcept try {
  task_.sessions.Round();
  if (task_.sessions.AnyForHost()) wake_.notify_all();
  if (!task_.FStop) return;
  Stop();
} catch (...) {
  task_.sessions.OutOfMemory();  // nothing else throws here
}

void SessionWatchdog::Stop() {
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
    stop_text_ = 0;
  }
  if (stop_text_ != 0 || !task_.sessions.AllOnRecord()) return;
  // Thread 1 may be kept, by the driver or by the host, so the watch sees to it that the host hears that all is on
  // record.
  stop_text_ = task_.sessions.ForHost(StrCat(TASK_STOP_RECORDED_TEXT "任务停止", timing_.stop_patience.count() / 1000,
                                             "秒后，线程所持委托均已记入错误日志",
                                             task_.sessions.AnyWithHost() ? "或报送主机" : "", "。"));
  wake_.notify_all();
}

// After a throw the texts wait for the pause, too.
void SessionWatchdog::Send() {
  std::unique_lock lock(mutex_);
  for (bool ending = false, failed = false; !ending;) {
    wake_.wait_for(lock, kSendPause, [&] { return ending_ || (!failed && task_.sessions.AnyForHost()); });
    ending = ending_;
    lock.unlock();
    try {
      SendTextsForHost(task_);
      failed = false;
    } catch (...) {
      task_.sessions.OutOfMemory();  // nothing else throws there
      failed = true;
    }
    lock.lock();
  }
  sender_ended_ = true;
}

namespace {

std::string TextOf(const TQvWriteLog::Loan& loan) {
  switch (loan.kind()) {
    case TQvWriteLog::Loan::Kind::kFailure:
      return StrCat("[WriteLog]错误日志无法写入：", loan.text(), "。未写入的记录报送主机，写入恢复后补写。");
    case TQvWriteLog::Loan::Kind::kRecord:
      return StrCat("[错误日志] ", loan.text());
    case TQvWriteLog::Loan::Kind::kLinesLost:
      return StrCat("[WriteLog]日志无法写入：", loan.text(), "。日志行已丢弃。");
    case TQvWriteLog::Loan::Kind::kInFile:
      break;
  }
  return StrCat("[WriteLog]错误日志已恢复写入，报送主机的记录已补写至第", loan.number(), "条。");
}

}  // namespace

// The watch's texts first: the log's follow them, and a text that says that lines are with the host is queued only
// once they are.
void SendTextsForHost(TaskState& task) {
  const auto send = [&](const std::string& text, std::uint64_t record) {
    return SendHostStatus(&task.FHostRecord, StatusKind::kError, text, static_cast<std::uint32_t>(record),
                          static_cast<std::uint32_t>(task.log.RecordsWritten()));
  };
  task.sessions.SendTextsForHost([&](const SessionWatch::TextForHost& text) { send(text.text, 0); });
  for (TQvWriteLog::Loan& loan : task.log.Lend()) {
    const bool record = loan.kind() == TQvWriteLog::Loan::Kind::kRecord;
    loan.Answer(send(TextOf(loan), record ? loan.number() : 0));
  }
}

void AwaitSessions(SessionWatchdog& watchdog) {
  while (!watchdog.FinishStop()) Delay(kStopPause);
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
