#include "stop_deadline.h"

#include <cstdlib>

#include "console.h"
#include "support/text.h"

namespace reentrust::sim {
namespace {

// A signal handler cannot notify, so the flag is looked at as often as the window thread's loop looks at it.
constexpr std::chrono::milliseconds kLookInterval(50);

// How long a stop may take to reach the task before the host says what it waits for.
constexpr std::chrono::seconds kStopDelivery(1);

// Lets a window thread that is free end the process itself, with the monitor's lines first, as on any other exit.
constexpr std::chrono::milliseconds kGrace(500);

}  // namespace

StopDeadline::StopDeadline(std::chrono::seconds limit, const std::atomic<bool>& stop_requested,
                           const std::atomic<std::int32_t>& running, std::function<bool()> on_record)
    : limit_(limit),
      stop_requested_(stop_requested),
      running_(running),
      on_record_(std::move(on_record)),
      watch_([this](const std::stop_token& finished) { Watch(finished); }) {}

void StopDeadline::Begin() {
  {
    const std::lock_guard lock(mutex_);
    if (!begun_) begun_ = Clock::now();
  }
  changed_.notify_all();
}

void StopDeadline::Finish(const std::function<void()>& last_lines) {
  const std::lock_guard lock(ending_);
  last_lines();
  if (running_ > 0) End();
}

void StopDeadline::Watch(const std::stop_token& finished) {
  const auto never = [] { return false; };
  std::optional<Clock::time_point> asked;
  bool said = false;
  std::unique_lock lock(mutex_);
  while (!begun_ && !finished.stop_requested()) {
    if (stop_requested_ && !asked) asked = Clock::now();
    if (asked && !said && Clock::now() - *asked >= kStopDelivery) {
      SayWhatTheStopWaitsFor(*asked);
      said = true;
    }
    changed_.wait_for(lock, finished, kLookInterval, [&] { return begun_.has_value(); });
  }
  if (finished.stop_requested()) return;
  changed_.wait_until(lock, finished, *begun_ + limit_, never);
  const auto returned_or_recorded = [&] { return running_ == 0 || on_record_(); };
  if (!returned_or_recorded()) {
    PrintError(StrCat(running_.load(), " of the task's threads have not returned ", limit_.count(),
                      " s after the stop; the host ends when the task says that what they hold is on record"));
    while (!changed_.wait_for(lock, finished, kLookInterval, returned_or_recorded)) {
      if (finished.stop_requested()) return;
    }
  }
  if (finished.stop_requested() || running_ == 0) return;
  passed_ = true;
  changed_.wait_for(lock, finished, kGrace, never);
  if (finished.stop_requested()) return;
  lock.unlock();
  const std::lock_guard ending(ending_);
  if (running_ > 0) End();
}

void StopDeadline::SayWhatTheStopWaitsFor(Clock::time_point asked) {
  const auto seconds = [](Clock::duration duration) {
    return std::chrono::duration_cast<std::chrono::seconds>(duration).count();
  };
  const Clock::time_point beat{Clock::duration(last_beat_.load())};
  PrintError(StrCat("the stop, asked for ", seconds(Clock::now() - asked),
                    " s ago, waits for the window thread, which a call has kept from its loop for ",
                    seconds(Clock::now() - beat), " s. The task goes on until the stop reaches it, and the host ends ",
                    limit_.count(), " s after that if the task's threads have not returned"));
}

void StopDeadline::End() const {
  PrintError(StrCat(running_.load(), " of the task's threads did not return within ", limit_.count(),
                    " s of the stop; the task has said that what they held is on record: in its error log, or in the "
                    "status lines above"));
  std::_Exit(1);  // they are still in the module, which must stay loaded
}

}  // namespace reentrust::sim
