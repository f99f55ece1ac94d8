// The watch over the task's database sessions, for a thread that a server, a network or the host keeps from the table.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/state/task_state.h"

namespace reentrust {

// How long after its arrival a stop waits for the sessions before it puts what they hold on record.
inline constexpr std::chrono::seconds kStopPatience(40);

// Makes the watch's round once a second on a thread of its own, which until a stop gives up waits for nothing else:
// not for the host, the database or the message centre, any of which may keep thread 1. Once a stop came
// `stop_patience` ago and thread 1 has not finished it, the watch gives up on the sessions that have not ended: what
// they hold goes on record, and so do the claimed rows that wait for a retry, which is cancelled. From then on it also
// sends the host's texts itself, and once every line is in the error log or with the host, the text that begins with
// TASK_STOP_RECORDED_TEXT; after that it sends nothing more. The threads that the driver keeps are left to it; should
// the server answer after all, they finish their work.
class SessionWatchdog {
 public:
  struct Timing {
    std::chrono::milliseconds round = std::chrono::seconds(1);
    std::chrono::milliseconds stop_patience = kStopPatience;
  };

  explicit SessionWatchdog(TaskState& task) : SessionWatchdog(task, Timing()) {}
  SessionWatchdog(TaskState& task, Timing timing);
  SessionWatchdog(const SessionWatchdog&) = delete;
  SessionWatchdog& operator=(const SessionWatchdog&) = delete;

  // Whether it has given up since the present stop came.
  bool GaveUp() const;

  // For thread 1 at the stop: true once all is on record and no send to the host is left to the watch, which then
  // gives up on nothing more for this stop. Either the sessions have ended, and every line is in the error log or with
  // the host; or the watch has given up on them, and told the host that all is on record.
  bool FinishStop();

 private:
  void Round();
  void AfterGiveUp();

  TaskState& task_;
  const Timing timing_;
  mutable std::mutex state_;
  std::int64_t given_up_for_ = -1;  // these by the tick of the stop
  std::int64_t finished_for_ = -1;  // by thread 1
  bool recorded_ = false;           // the host has had the text that all is on record
  std::mutex mutex_;                // for wake_ alone
  std::condition_variable_any wake_;
  std::jthread thread_;  // last: it uses the rest
};

// For thread 1 and the watch: tells the host what the watch has for it, oldest first. It waits for the host to take
// each text.
void ReportOverdueStatements(TaskState& task);

// For thread 1 at the stop: waits until FinishStop, telling the host meanwhile.
void AwaitSessions(TaskState& task, SessionWatchdog& watchdog);

// Takes every row from the work lists. A claimed one will not be tried again: its line says that the table may lack
// its outcome, which the stop would have given up.
void CancelRetries(TaskState& task);

}  // namespace reentrust
