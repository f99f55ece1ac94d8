#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace reentrust::sim {

// Ends the process with status 1 when the task's threads have not all returned `limit` after the task took the stop,
// or after thread 1 returned, and what they hold is on record; never before either. Thread 1 returns only once it is,
// and the task says so on its own when thread 1 is kept, so `on_record` asks for one or the other. A line of the record
// that the host has taken is on record only once its output has written it or the task's error log has it, so the end
// waits for `held_records`, the numbers of those that are nowhere else, to be none, too, and says which: the output may
// be failing, and the task is not what keeps the host. However long the
// process was paused, the end waits for it. It counts on a thread of its own: the window thread, which takes the stop
// to the task, can be kept by a database driver too, in the settings dialog, and is then neither stopping the task nor
// watching the time. A stop that waits for it is said once on the error output; the task goes on meanwhile.
class StopDeadline {
 public:
  // `stop_requested` may be set by a signal handler; `running` is the number of threads in the module. Both must
  // outlive this object, and so must what `on_record` and `held_records` use. Throws std::system_error when its thread
  // cannot be made.
  StopDeadline(std::chrono::seconds limit, const std::atomic<bool>& stop_requested,
               const std::atomic<std::int32_t>& running, std::function<bool()> on_record,
               std::function<std::vector<std::uint32_t>()> held_records);

  // For the window thread, each time round its loop.
  void Beat() { last_beat_ = Clock::now().time_since_epoch().count(); }

  // For any thread, once the task has taken the stop or thread 1 has returned: the count begins now, unless it has
  // begun already.
  void Begin();

  // For the window thread's loop: the time is up and all is on record, so the window thread is to call Finish. Until
  // then it goes on answering the task.
  bool Passed() const { return passed_; }

  // For the window thread, once its loop has ended: writes `last_lines`, then ends the process if threads are still in
  // the module. The process does not end in the middle of `last_lines`.
  void Finish(const std::function<void()>& last_lines);

 private:
  using Clock = std::chrono::steady_clock;

  void Watch(const std::stop_token& finished);
  void WaitForTheStop(std::unique_lock<std::mutex>& lock, const std::stop_token& finished);
  void WaitForTheRecord(std::unique_lock<std::mutex>& lock, const std::stop_token& finished);

  // Says once that a stop has been asked for and waits for the window thread.
  void SayWhatTheStopWaitsFor(Clock::time_point asked);
  [[noreturn]] void End() const;

  const std::chrono::seconds limit_;
  const std::atomic<bool>& stop_requested_;
  const std::atomic<std::int32_t>& running_;
  const std::function<bool()> on_record_;
  const std::function<std::vector<std::uint32_t>()> held_records_;
  std::atomic<Clock::rep> last_beat_ = Clock::now().time_since_epoch().count();
  std::atomic<bool> passed_ = false;
  std::mutex ending_;  // held by whichever thread ends the process
  std::mutex mutex_;
  std::condition_variable_any changed_;
  std::optional<Clock::time_point> begun_;
  std::optional<Clock::time_point> asked_;  // when the stop was asked for, before it reached the task
  bool said_window_ = false;                // that the stop waits for the window thread
  bool said_task_ = false;                  // that the end waits for the task
  bool said_output_ = false;                // that it waits for the host's output
  std::jthread watch_;                      // last: it uses the rest
};

}  // namespace reentrust::sim
