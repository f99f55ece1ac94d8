#include "stop_deadline.h"

#include <algorithm>
#include <cstdlib>

#include "console.h"
#include "guard.h"
#include "make_thread.h"
#include "support/text.h"

namespace reentrust::sim {
namespace {

// A signal handler cannot notify, so the flag is looked at as often as the window thread's loop looks at it.
constexpr std::chrono::milliseconds kLookInterval(50);

// How long a stop may take to reach the task before the host says what it waits for.
constexpr std::chrono::seconds kStopDelivery(1);

// Lets a window thread that is free end the process itself, with the monitor's lines first, as on any other exit.
constexpr std::chrono::milliseconds kGrace(500);

// As "line 4", or "lines 2, 4 to 6 and 9".
std::string RecordLines(std::vector<std::uint32_t> numbers) {
  std::ranges::sort(numbers);
  std::string text = numbers.size() == 1 ? "line " : "lines ";
  for (auto first = numbers.begin(); first != numbers.end();) {
    auto last = first;
    while (std::next(last) != numbers.end() && *std::next(last) <= *last + 1) ++last;
    const auto next = std::next(last);
    StrAppend(text, first == numbers.begin() ? "" : next == numbers.end() ? " and " : ", ", *first);
    if (*last != *first) StrAppend(text, " to ", *last);
    first = next;
  }
  return text;
}

}  // namespace

StopDeadline::StopDeadline(std::chrono::seconds limit, const std::atomic<bool>& stop_requested,
                           const std::atomic<std::int32_t>& running, std::function<bool()> on_record,
                           std::function<std::vector<std::uint32_t>()> held_records)
    : limit_(limit),
      stop_requested_(stop_requested),
      running_(running),
      on_record_(std::move(on_record)),
      held_records_(std::move(held_records)),
      watch_(MakeThread("counts the stop's deadline", [this](const std::stop_token& finished) {
        // A step that fails, as for want of memory, is taken again; what was said is not said twice.
        while (!Guard([&] { Watch(finished); })) {
          std::unique_lock lock(mutex_);
          changed_.wait_for(lock, finished, kLookInterval, [] { return false; });
        }
      })) {}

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
  std::unique_lock lock(mutex_);
  WaitForTheStop(lock, finished);
  if (finished.stop_requested()) return;
  changed_.wait_until(lock, finished, *begun_ + limit_, [] { return false; });
  WaitForTheRecord(lock, finished);
  if (finished.stop_requested() || running_ == 0) return;
  passed_ = true;
  changed_.wait_for(lock, finished, kGrace, [] { return false; });
  if (finished.stop_requested()) return;
  lock.unlock();
  const std::lock_guard ending(ending_);
  if (running_ > 0) End();
}

void StopDeadline::WaitForTheStop(std::unique_lock<std::mutex>& lock, const std::stop_token& finished) {
  while (!begun_ && !finished.stop_requested()) {
    if (stop_requested_ && !asked_) asked_ = Clock::now();
    if (asked_ && !said_window_ && Clock::now() - *asked_ >= kStopDelivery) {
      said_window_ = true;
      SayWhatTheStopWaitsFor(*asked_);
    }
    changed_.wait_for(lock, finished, kLookInterval, [&] { return begun_.has_value(); });
  }
}

// Until the threads have returned, or the task has said that what they hold is on record and the host's output has
// written every line of the record that it was given.
void StopDeadline::WaitForTheRecord(std::unique_lock<std::mutex>& lock, const std::stop_token& finished) {
  while (running_ > 0 && !finished.stop_requested()) {
    const bool recorded = on_record_();
    const std::vector<std::uint32_t> held = held_records_();
    if (recorded && held.empty()) return;
    // Lines that only the host holds keep the task from saying that all is on record, too: the host waits for its
    // output, not for the task.
    if (!held.empty() && !said_output_) {
      said_output_ = true;
      PrintError(StrCat(recorded ? "the task has said that what its threads hold is on record, but " : "",
                        "the host's own output still holds ", RecordLines(held),
                        " of the record, which it has not written and the task's error log does not have; the host "
                        "ends once either has them"));
    } else if (held.empty() && !recorded && !said_task_) {
      said_task_ = true;
      PrintError(StrCat(running_.load(), " of the task's threads have not returned ", limit_.count(),
                        " s after the stop; the host ends when the task says that what they hold is on record"));
    }
    changed_.wait_for(lock, finished, kLookInterval, [] { return false; });
  }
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
  Guard([&] {
    PrintError(StrCat(running_.load(), " of the task's threads did not return within ", limit_.count(),
                      " s of the stop; the task has said that what they held is on record: in its error log, or in the "
                      "status lines above"));
  });
  FinishOutput();
  std::_Exit(1);  // they are still in the module, which must stay loaded
}

}  // namespace reentrust::sim
