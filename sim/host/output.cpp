/*
 * Queues numbered lines and writes them in order, so that a sink that fails or blocks does not
 * hold up those who add them. Before Start the adding thread writes; afterwards a writer thread
 * does, while a second thread watches for a write that does not return. All of them share the
 * state under mutex_ and wait on changed_, and the lock is given up during each write, sync and
 * notice. The first line stays in the queue until it is wholly written, so a refusal loses
 * nothing.
 */
#include "output.h"

#include <algorithm>

#include "guard.h"
#include "make_thread.h"
#include "support/text.h"

namespace reentrust::sim {
namespace {

constexpr std::chrono::seconds kRetryAfter(1);

}  // namespace

Output::Output(std::string name, Sink sink, Tell tell, Sync sync)
    : name_(std::move(name)), sink_(std::move(sink)), tell_(std::move(tell)), sync_(std::move(sync)) {}

Output::~Output() {
  for (std::jthread* thread : {&writer_, &watch_}) thread->request_stop();
  changed_.notify_all();
}

// Both threads are made before either is stored. If the second cannot be made, the first is
// stopped and joined as its jthread goes out of scope, and started_ stays false, so Add goes on
// writing by itself.
void Output::Start() {
  std::jthread writer = MakeThread(StrCat("writes ", name_), [this](const std::stop_token& stop) { Write(stop); });
  std::jthread watch = MakeThread(StrCat("watches ", name_, " for a write that blocks"),
                                  [this](const std::stop_token& stop) { Watch(stop); });
  const std::lock_guard lock(mutex_);
  writer_ = std::move(writer);
  watch_ = std::move(watch);
  started_ = true;
  changed_.notify_all();
}

std::uint64_t Output::Add(std::string line, std::uint32_t record_no) {
  Lock lock(mutex_);
  lines_.push_back({added_ + 1, std::move(line), record_no, false});
  // Counted only after push_back has succeeded, so a line for which memory is short uses up no
  // number.
  const std::uint64_t number = ++added_;
  if (started_) {
    changed_.notify_all();
  } else {
    // Takes earlier lines that were refused first, and stops at the first refusal.
    while (!lines_.empty() && !writing_ && WriteSome(lock)) {  // a thread that writes already goes on to this one
    }
  }
  return number;
}

bool Output::AwaitWritten(std::uint64_t number) {
  Lock lock(mutex_);
  // While there is trouble nobody waits, or each line would cost its caller the whole wait.
  if (started_ && !troubled_) changed_.wait_for(lock, kShortWait, [&] { return written_ >= number || troubled_; });
  return written_ >= number;
}

// Only the writer takes a line off, so the first stays where it is.
void Output::LetGo(std::uint64_t number) {
  const std::lock_guard lock(mutex_);
  // The numbers rise along the queue, so a binary search finds the line. One already written is no
  // longer there.
  const auto line = std::ranges::lower_bound(lines_, number, {}, &Line::number);
  if (line == lines_.end() || line->number != number) return;
  line->record_no = 0;
  // The writer may be in the middle of the first line, so that one is still written whole. With 4,
  // 5 and 6 queued, LetGo(5) drops 5, while LetGo(4) only clears its record.
  line->dropped = line != lines_.begin();
}

std::vector<std::uint32_t> Output::HeldRecords() const {
  const std::lock_guard lock(mutex_);
  std::vector<std::uint32_t> held;
  for (const Line& line : lines_)
    if (line.record_no > 0) held.push_back(line.record_no);
  return held;
}

void Output::NoteMemoryRanOut() noexcept {
  Lock lock(mutex_);
  if (memory_note_ != MemoryNote::kNone) return;
  memory_note_ = MemoryNote::kDue;
  if (started_) return changed_.notify_all();
  // Set before the lock is released, so that a second caller does not write the note again.
  memory_note_ = MemoryNote::kSaid;
  lock.unlock();
  WriteWhole(sink_, kMemoryText);
}

std::size_t Output::Finish() {
  Lock lock(mutex_);
  if (started_) {  // else each was tried as it came
    // Only a refusal after this point ends the wait. A write that hangs ends it too, once the
    // watch sets blocked_.
    const std::uint64_t refusals = refusals_;
    retry_now_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] {
      return (lines_.empty() && memory_note_ != MemoryNote::kDue) || blocked_ || refusals_ != refusals;
    });
  }
  // Dropped lines do not count as lost: with three left, one of them dropped, the result is 2.
  return static_cast<std::size_t>(std::ranges::count(lines_, false, &Line::dropped));
}

void Output::Write(const std::stop_token& stop) { RunRounds(stop, &Output::WriteRound); }

void Output::WriteRound(Lock& lock, const std::stop_token& stop) {
  // An offset_ of 0 means that no line is half written, so the note cannot land inside one. It
  // stays due until its last byte is out, so no line cuts into it either.
  const auto note_due = [&] { return memory_note_ == MemoryNote::kDue && offset_ == 0; };
  changed_.wait(lock, stop, [&] { return note_due() || !lines_.empty(); });
  if (stop.stop_requested()) return;
  if (note_due() ? WriteNote(lock) : WriteSome(lock)) return;
  // The pause after a refusal, which Finish cuts short through retry_now_.
  changed_.wait_for(lock, stop, kRetryAfter, [&] { return retry_now_; });
  retry_now_ = false;
}

void Output::Watch(const std::stop_token& stop) { RunRounds(stop, &Output::WatchRound); }

void Output::WatchRound(Lock& lock, const std::stop_token& stop) {
  changed_.wait(lock, stop, [&] { return writing_ && !blocked_; });
  const std::uint64_t write = writes_;
  // The count tells this write from the next, which may have begun before the watch wakes.
  const auto returned = [&] { return !writing_ || writes_ != write; };
  if (changed_.wait_until(lock, stop, write_began_ + kBlockedAfter, returned) || stop.stop_requested()) return;
  blocked_ = true;
  changed_.notify_all();
  BeginTrouble(lock, StrCat("has not taken a write for ", kBlockedAfter.count(), " s"));
  // Waits for the same write to return, so that it is reported once.
  changed_.wait(lock, stop, returned);
}

// The lock is the round's own, so that it is free again before a failure is said. One that fails again and again, as
// while memory is short, is tried once a pause.
void Output::RunRounds(const std::stop_token& stop, void (Output::*round)(Lock&, const std::stop_token&)) {
  while (!stop.stop_requested()) {
    if (Guard([&] {
          Lock lock(mutex_);
          (this->*round)(lock, stop);
        }))
      continue;
    Lock lock(mutex_);
    changed_.wait_for(lock, stop, kRetryAfter, [] { return false; });
  }
}

// A write or a sync, without the lock, and watched: the watch sees one that does not return.
template <typename Operation>
platform::WriteOutcome Output::Attempt(Lock& lock, const Operation& operation) {
  // Set before the lock is released, so the watch sees the write together with its start time.
  writing_ = true;
  ++writes_;
  write_began_ = Clock::now();
  changed_.notify_all();
  lock.unlock();
  const platform::WriteOutcome outcome = operation();
  lock.lock();
  writing_ = blocked_ = false;
  changed_.notify_all();
  if (outcome.error) {
    // Those notified above wake only when the lock is free again, and so find the refusal counted.
    ++refusals_;
    BeginTrouble(lock, StrCat("fails (", outcome.error.message(), ')'));
  }
  return outcome;
}

// After a sync that fails, whether the file has the line is not known, and a later sync would not tell: the line is
// written again, whole.
bool Output::WriteSome(Lock& lock) {
  const Line& line = lines_.front();
  if (!line.dropped) {
    const platform::WriteOutcome outcome =
        Attempt(lock, [&, rest = std::string_view(line.bytes).substr(offset_)] { return sink_(rest); });
    if (outcome.error) return false;
    offset_ += outcome.written;
    // True means progress, not a finished line: if the sink takes 4 bytes of 10, the next call
    // offers the other 6.
    if (offset_ < line.bytes.size()) return true;
    if (line.record_no > 0 && sync_ && Attempt(lock, [&] { return platform::WriteOutcome{.error = sync_()}; }).error) {
      offset_ = 0;
      return false;
    }
  }
  offset_ = 0;
  // Moved on only after the sync, so for a line with a record AwaitWritten does not report success
  // before that. A dropped line moves it on too, without a write.
  written_ = line.number;
  lines_.pop_front();
  // Trouble lasts until the queue is empty, not just until one write succeeds, which keeps the
  // notices to one pair.
  if (lines_.empty() && troubled_) EndTrouble(lock);
  return true;
}

bool Output::WriteNote(Lock& lock) {
  const platform::WriteOutcome outcome =
      Attempt(lock, [&, rest = kMemoryText.substr(note_offset_)] { return sink_(rest); });
  if (outcome.error) return false;
  note_offset_ += outcome.written;
  if (note_offset_ == kMemoryText.size()) memory_note_ = MemoryNote::kSaid;
  return true;
}

void Output::BeginTrouble(Lock& lock, std::string_view why) {
  if (troubled_) return;
  // Set before Say releases the lock, so that the writer and the watch do not both report the same
  // trouble.
  troubled_ = true;
  changed_.notify_all();
  Say(lock, StrCat(name_, ' ', why, "; the host keeps the texts for it, ", lines_.size(),
                   " so far, and writes them once it can"));
}

void Output::EndTrouble(Lock& lock) {
  troubled_ = false;
  Say(lock, StrCat(name_, " has caught up: the host has written all the texts that it kept"));
}

// Without the lock, so that texts can be given meanwhile.
void Output::Say(Lock& lock, const std::string& text) const {
  if (!tell_) return;
  // Other threads may change the state until the lock is back, so callers must not rely on what
  // they read before.
  lock.unlock();
  tell_(text);
  lock.lock();
}

}  // namespace reentrust::sim
