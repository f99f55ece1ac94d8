// The watch over the task's database sessions, for a thread that a server, a network or the host keeps from the table.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/state/task_state.h"

namespace reentrust {

// How long after its arrival a stop waits for the sessions before it puts what they hold on record.
inline constexpr std::chrono::seconds kStopPatience(40);

// Makes the watch's round once a second on a thread of its own, which waits for nothing else: not for the host, the
// database or the message centre, any of which may keep thread 1. What the watch has for the host goes to it from a
// second thread, the sender, in its order, so that a host that does not answer keeps nothing but that thread. Once a
// stop came `stop_patience` ago and thread 1 has not finished it, the watch gives up on the sessions that have not
// ended: what they hold goes on record, and so do the claimed rows that wait for a retry, which is cancelled. Once
// every line is in the error log or with the host, it sends the host the text that begins with TASK_STOP_RECORDED_TEXT.
// Lines made after that still go to the error log or the host, for as long as the task lasts. The threads that the
// driver keeps are left to it; should the server answer after all, they finish their work.
class SessionWatchdog {
 public:
  struct Timing {
    std::chrono::milliseconds round = std::chrono::seconds(1);
    std::chrono::milliseconds stop_patience = kStopPatience;
  };

  explicit SessionWatchdog(TaskState& task) : SessionWatchdog(task, Timing()) {}
  SessionWatchdog(TaskState& task, Timing timing);
  // On the thread that owns the host's window, too: it answers the sender meanwhile.
  ~SessionWatchdog();
  SessionWatchdog(const SessionWatchdog&) = delete;
  SessionWatchdog& operator=(const SessionWatchdog&) = delete;

  // Whether it has given up since the present stop came.
  bool GaveUp() const;

  // For thread 1 at the stop: true once all is on record, and the watch then gives up on nothing more for this stop.
  // Either the sessions have ended, and every row that the watch knows has its last line in the error log or with the
  // host; or the watch has given up on them, and the host has had the text that all is on record.
  bool FinishStop();

 private:
  void Round() noexcept;
  void Stop();
  void Send();
  void End();

  TaskState& task_;
  const Timing timing_;
  mutable std::mutex state_;
  std::int64_t given_up_for_ = -1;  // these by the tick of the stop
  std::int64_t finished_for_ = -1;  // by thread 1
  std::uint64_t stop_text_ = 0;     // the sequence of the text that all is on record, once queued
  std::mutex mutex_;                // for the two threads' waits
  std::condition_variable wake_;
  bool ending_ = false;  // these under mutex_
  bool sender_ended_ = false;
  std::thread sender_;  // last: they use the rest
  std::thread thread_;
};

// For the sender, and a test without one: hands the host the texts that the watch has for it, oldest first. It waits
// for the host to answer each.
void SendTextsForHost(TaskState& task);

// For thread 1 at the stop: waits until FinishStop.
void AwaitSessions(SessionWatchdog& watchdog);

// Takes every row from the work lists. A claimed one will not be tried again: its line says that the table may lack
// its outcome, which the stop would have given up.
void CancelRetries(TaskState& task);

}  // namespace reentrust
