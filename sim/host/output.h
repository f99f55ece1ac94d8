#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/standard_stream.h"

namespace reentrust::sim {

// An output that never keeps the thread that gives it a text. A thread of its own writes the texts in the order given,
// going on exactly where a write stopped short, and keeps each one until the output has taken all of it. While the
// output fails, with an error or a write or sync that does not return, it says so once, keeps trying, and says when it
// has caught up. Any thread may call it.
class Output {
 public:
  using Sink = std::function<platform::WriteOutcome(std::string_view)>;
  using Tell = std::function<void(std::string_view)>;
  using Sync = std::function<std::error_code()>;

  // How long a caller of AwaitWritten waits, and how long a write may take before the output counts as blocked.
  static constexpr std::chrono::milliseconds kShortWait{200};
  static constexpr std::chrono::seconds kBlockedAfter{3};

  // `name` begins the texts that `tell` gets about this output's trouble; an empty `tell` gets none. Where the output
  // is a file, `sync` puts on the disk what has been written to it, and a line of the record counts as written only
  // once it is there.
  Output(std::string name, Sink sink, Tell tell, Sync sync = {});

  // Waits for a write in progress: destroy only an output that does not block.
  ~Output();
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // Makes its threads; throws std::system_error when one cannot be made. Until then each text is written at once, by
  // the thread that gives it.
  void Start();

  // Queues a whole line and returns its number, from 1. A line of the task's record, whose number there is
  // `record_no`, counts in HeldRecords until it is written or let go.
  std::uint64_t Add(std::string line, std::uint32_t record_no = 0);

  // Whether line `number` is written, or let go. Waits kShortWait for it, but not while the output is in trouble.
  bool AwaitWritten(std::uint64_t number);

  // Line `number` is on record elsewhere: it no longer counts in HeldRecords, and is dropped unless it is the next to
  // be written, which may be written in part already.
  void LetGo(std::uint64_t number);

  // The numbers in the task's record of the lines of the record that it holds, in the order given.
  std::vector<std::uint32_t> HeldRecords() const;

  // Says once, between two lines, that memory ran out: with writes that allocate nothing, and otherwise as a line is
  // written, watched and tried again.
  void NoteMemoryRanOut() noexcept;
  // What it says, for where there is no output to say it.
  static constexpr std::string_view kMemoryText =
      "reentrust-host: memory ran out; the host skipped what needed it, and answered each status text that it could "
      "not take as not yet kept: the task sends again those that are lines of its record, and no other\n";

  // For the end of the process: writes what the output still takes, trying a failed one once more but waiting for
  // none that blocks. Returns how many lines it could not write, of those that it was not told to let go.
  std::size_t Finish();

 private:
  using Clock = std::chrono::steady_clock;
  using Lock = std::unique_lock<std::mutex>;

  struct Line {
    std::uint64_t number;
    std::string bytes;
    std::uint32_t record_no;  // 0 for another text, and once let go
    bool dropped;             // let go before it was written
  };

  enum class MemoryNote { kNone, kDue, kSaid };

  void Write(const std::stop_token& stop);
  void WriteRound(Lock& lock, const std::stop_token& stop);
  void Watch(const std::stop_token& stop);
  void WatchRound(Lock& lock, const std::stop_token& stop);
  void RunRounds(const std::stop_token& stop, void (Output::*round)(Lock&, const std::stop_token&));

  // Write some of the first line, or of the memory note; false when the output refused.
  bool WriteSome(Lock& lock);
  bool WriteNote(Lock& lock);
  template <typename Operation>
  platform::WriteOutcome Attempt(Lock& lock, const Operation& operation);

  // A spell of trouble begins, and is said once, or ends once every line that it kept is written.
  void BeginTrouble(Lock& lock, std::string_view why);
  void EndTrouble(Lock& lock);
  void Say(Lock& lock, const std::string& text) const;

  const std::string name_;
  const Sink sink_;
  const Tell tell_;
  const Sync sync_;
  mutable std::mutex mutex_;
  std::condition_variable_any changed_;
  std::deque<Line> lines_;     // only the writer takes one off
  std::size_t offset_ = 0;     // of the first line, written already
  std::uint64_t added_ = 0;    // the number of the last line queued
  std::uint64_t written_ = 0;  // and of the last one written
  bool started_ = false;
  bool troubled_ = false;
  bool writing_ = false;
  bool blocked_ = false;  // the write in progress has taken kBlockedAfter
  bool retry_now_ = false;
  std::uint64_t writes_ = 0;    // begun
  std::uint64_t refusals_ = 0;  // writes that failed
  Clock::time_point write_began_;
  MemoryNote memory_note_ = MemoryNote::kNone;
  std::size_t note_offset_ = 0;  // written already
  std::jthread writer_;
  std::jthread watch_;  // notices a write that blocks
};

// Writes every byte through `sink`, going on where a write stopped short, until it refuses. Allocates nothing of its
// own: for a note that memory ran out.
template <typename Sink>
void WriteWhole(const Sink& sink, std::string_view bytes) {
  while (!bytes.empty()) {
    const platform::WriteOutcome outcome = sink(bytes);
    if (outcome.error) return;
    bytes.remove_prefix(outcome.written);
  }
}

}  // namespace reentrust::sim
