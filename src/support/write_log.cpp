/*
 * Takes log lines from many threads and writes them to files from one thread of its own. Ordinary
 * lines pass through `pending`, and are given up after repeated failures. Records are numbered and
 * stay in a map until they are in the file; while the file fails, Lend offers them to the host,
 * and each Loan brings the answer back through Return. records_mutex guards the records and what
 * is to be told about them, stop_mutex the pause and the shutdown. The logger, its thread and its
 * loans share the core, which therefore lives as long as the last of them.
 */
#include "support/write_log.h"

#include <stdexcept>

#include "platform/gbk.h"
#include "platform/library.h"
#include "platform/process.h"
#include "support/date_text.h"
#include "support/host_files.h"
#include "support/ini_file.h"
#include "support/named_thread.h"

namespace reentrust {
namespace {

using namespace std::chrono_literals;

constexpr int kMaxTries = 20;
constexpr std::string_view kOwnCategory = "WriteLogError";
constexpr std::int32_t kRecordLevel = 0;
constexpr std::string_view kLineBreak = "\r\n";
constexpr std::size_t kRun = 1000;  // records written and put on the disk together
constexpr std::chrono::seconds kStuckAfter(5);

// Made in the calling thread, because the time and the thread number are the caller's.
std::string LineOf(std::string_view text, std::int32_t level) {
  return StrCat(FormatDateTime("HHmmss.zzz", platform::Now()), '[', level, "][", platform::ThreadId(),
                "]: ", Trim(text), kLineBreak);
}

// Notes when the write under way began, for as long as it is under way.
class Writing {
 public:
  explicit Writing(std::atomic<std::int64_t>& since) : since_(since) { since_ = platform::TickCount(); }
  // A negative value means that no write is under way; Stuck relies on it.
  ~Writing() { since_ = -1; }
  Writing(const Writing&) = delete;
  Writing& operator=(const Writing&) = delete;

 private:
  std::atomic<std::int64_t>& since_;
};

}  // namespace

std::int32_t TQvWriteLog::ConfiguredLevel() {
  return TIniFile(ServerInfoPath()).ReadInteger("WriteLog", "LogLevel", 0);
}

TQvWriteLog::TQvWriteLog(std::string_view name, std::string_view dir, double max_size_mb, std::int32_t log_level)
    : core_(std::make_shared<Core>(name, dir, max_size_mb, log_level)),
      writer_(MakeNamedThread(StrCat("[TQvWriteLog]日志", name, "的写入线程无法创建"), [core = core_] {
        while (core->Pause(100ms)) core->WriteQueued();
        // One more pass, for what was queued after the last one and before the stop.
        core->WriteQueued();
        const std::lock_guard lock(core->stop_mutex);
        core->finished = true;
        core->stop_changed.notify_all();
      })) {}

TQvWriteLog::~TQvWriteLog() {
  std::unique_lock lock(core_->stop_mutex);
  core_->stopping = true;
  core_->stop_changed.notify_all();
  while (!core_->stop_changed.wait_for(lock, 100ms, [&] { return core_->finished; })) {
    if (core_->Stuck()) {
      writer_.detach();  // it holds the core, and runs the module's code
      platform::PinThisModule();
      return;
    }
  }
  lock.unlock();
  writer_.join();
}

void TQvWriteLog::Write(std::string_view text, std::string_view category, std::int32_t level) noexcept {
  if (!Accepts(level)) return;
  try {
    core_->pending.Push({std::string(Trim(category)), LineOf(text, level)});
  } catch (...) {
    NoteMemoryRanOut();  // nothing else throws here
  }
}

std::uint64_t TQvWriteLog::WriteRecord(std::string_view text, std::string_view category) {
  std::map<std::uint64_t, Record> made;
  // The map node is built outside the lock, under the number 0, then taken out and given its real
  // number. Whatever can run out of memory has thus been done before a number is used up.
  auto record = made.extract(made.emplace(0, Record{{std::string(Trim(category)), LineOf(text, kRecordLevel)}}).first);
  Core& core = *core_;
  const std::lock_guard lock(core.records_mutex);
  record.key() = ++core.records_queued;
  core.records.insert(core.records.end(), std::move(record));  // allocates nothing, so the number is never lost
  // Counts the records that are neither in the file nor with the host.
  ++core.outstanding;
  return core.records_queued;
}

TQvWriteLog::Place TQvWriteLog::Where(std::uint64_t number) const {
  const std::lock_guard lock(core_->records_mutex);
  const auto found = core_->records.find(number);
  // A record leaves the map only when it is written, so a number already given out but not found
  // is in the file.
  if (found == core_->records.end()) return number <= core_->records_queued ? Place::kWritten : Place::kQueued;
  return found->second.with_host ? Place::kWithHost : Place::kQueued;
}

void TQvWriteLog::AwaitProgress(std::chrono::milliseconds timeout) const {
  Core& core = *core_;
  {
    const std::lock_guard lock(core.stop_mutex);
    core.hurried = true;
  }
  core.stop_changed.notify_all();
  std::unique_lock lock(core.records_mutex);
  // There is no condition here, so the wait may end without any progress; the caller has to ask
  // Where or AllOnRecord again.
  core.records_changed.wait_for(lock, timeout);
}

bool TQvWriteLog::AllOnRecord() const {
  const std::lock_guard lock(core_->records_mutex);
  return core_->outstanding == 0;
}

bool TQvWriteLog::AnyWithHost() const {
  const std::lock_guard lock(core_->records_mutex);
  return core_->any_with_host;
}

bool TQvWriteLog::RecordsFailing() const { return core_->RecordsFailing(); }

// A loan is made without its logger, and lent only once it is in the vector: one that cannot be stored there has
// nothing to give back while the lock is held. Those in the vector go back as it is destroyed, after the lock.
std::vector<TQvWriteLog::Loan> TQvWriteLog::Lend() {
  Core& core = *core_;
  std::vector<Loan> loans;
  const auto lend = [&](Loan::Kind kind, std::string text, std::uint64_t number) {
    loans.push_back(Loan(nullptr, kind, std::move(text), number));
    loans.back().core_ = core_;
  };
  const std::lock_guard lock(core.records_mutex);
  if (core.in_file_due) {
    lend(Loan::Kind::kInFile, {}, core.records_written);
    core.in_file_due = false;
  }
  if (core.lines_lost_due) {
    lend(Loan::Kind::kLinesLost, core.lines_lost_why, 0);
    core.lines_lost_due = false;
  }
  if (!core.Failing()) return loans;
  // Failing can hold before `failing` is set, while a write hangs and no exception has given a
  // reason. The text then says that the write has not returned for 5 seconds.
  if (!core.failing) {
    core.failure = StrCat("写入已", kStuckAfter.count(), "秒未返回");
    core.failing = true;
    core.failure_told = false;
  }
  if (!core.failure_told) {
    lend(Loan::Kind::kFailure, core.failure, 0);
    core.failure_told = true;
  }
  for (auto& [number, record] : core.records) {
    // A record already on its way to the host, or accepted by it, must not be sent twice.
    if (record.lent || record.with_host) continue;
    std::string_view line = record.message.line;
    line.remove_suffix(kLineBreak.size());
    lend(Loan::Kind::kRecord, std::string(line), number);
    record.lent = true;
  }
  return loans;
}

// Leaves the other loan without a core, so that it returns nothing when destroyed and each loan is
// returned once.
TQvWriteLog::Loan::Loan(Loan&& other) noexcept
    : core_(std::move(other.core_)), kind_(other.kind_), text_(std::move(other.text_)), number_(other.number_) {}

TQvWriteLog::Loan::~Loan() {
  if (core_) core_->Return(*this, std::nullopt);
}

void TQvWriteLog::Loan::Answer(bool taken) noexcept {
  // Takes the core away first, or the destructor would return the loan a second time.
  if (const std::shared_ptr<Core> core = std::move(core_)) core->Return(*this, taken);
}

// A text about the failure or the file that was sent is not sent again, whatever the answer: the host has read the
// count in every block. One that was never sent is.
void TQvWriteLog::Core::Return(const Loan& loan, std::optional<bool> taken) noexcept {
  {
    const std::lock_guard lock(records_mutex);
    const auto found = records.find(loan.number());
    if (loan.kind() == Loan::Kind::kFailure) {
      failure_told = failure_told && taken.has_value();
    } else if (loan.kind() == Loan::Kind::kInFile) {
      in_file_due = in_file_due || !taken.has_value();
    } else if (loan.kind() == Loan::Kind::kLinesLost) {
      lines_lost_due = lines_lost_due || !taken.has_value();
    } else if (found != records.end()) {
      Record& record = found->second;
      record.lent = false;
      // Remembered so that WriteRun can tell the host once the record is in the file.
      record.kept_back = record.kept_back || taken == false;
      if (taken == true && !record.with_host) {
        record.with_host = any_with_host = true;
        // The record stays in the map, as it is still to be written; WriteRun will not count it
        // again.
        --outstanding;
      }
    } else {
      in_file_due = in_file_due || taken == false;  // written meanwhile, and the host keeps it back
    }
  }
  if (taken == true) records_changed.notify_all();
}

bool TQvWriteLog::Core::Pause(std::chrono::milliseconds duration) {
  std::unique_lock lock(stop_mutex);
  // Only a stop makes the result false; a hurry ends one pause and is then forgotten.
  const bool stop = stop_changed.wait_for(lock, duration, [this] { return stopping || hurried; }) && stopping;
  hurried = false;
  return !stop;
}

bool TQvWriteLog::Core::Stuck() const {
  const std::int64_t since = writing_since;
  return since >= 0 &&
         std::chrono::milliseconds(platform::TicksSince(static_cast<platform::Tick>(since))) > kStuckAfter;
}

void TQvWriteLog::Core::WriteQueued() noexcept {
  try {
    WriteRecords();
    while (std::optional<TLogMessage> message = pending.Pop()) {
      try {
        Append(*message);
      } catch (const std::exception& error) {
        // Once the logger is stopping, Pause returns false at once, so a failing line is not tried
        // again and the last pass comes to an end.
        if (++message->retries < kMaxTries && Pause(10ms)) {
          pending.Push(std::move(*message));
        } else if (message->category != kOwnCategory) {
          // A report takes the place of the lost line. A report that is itself lost gets none, or
          // reports would follow each other without end.
          pending.Push({std::string(kOwnCategory), LineOf(StrCat("WriteLog失败:", platform::ErrorText(error)), 0)});
        } else {
          NoteLinesLost(error);
        }
      }
      // A long spell of ordinary lines must not keep the records waiting; records that failed wait for the next cycle.
      if (!RecordsFailing()) WriteRecords();
    }
  } catch (...) {
    memory_ran_out = true;  // all else is caught above; an ordinary line may be lost, and a record is still in place
  }
}

bool TQvWriteLog::Core::RecordsFailing() const {
  const std::lock_guard lock(records_mutex);
  return Failing();
}

void TQvWriteLog::Core::WriteRecords() {
  while (WriteRun()) {
  }
}

// Writes the run of records at the front that share a category, at most kRun of them, in one
// append. Records of the categories A, A, B, A take three calls. The result is false when there is
// nothing to write or the write failed, so that WriteRecords stops.
bool TQvWriteLog::Core::WriteRun() {
  std::string category;
  std::string bytes;
  std::uint64_t last = 0;
  {
    // The bytes are copied under the lock and written without it, so that no caller waits for the
    // disk.
    const std::lock_guard lock(records_mutex);
    if (records.empty()) return false;
    category = records.begin()->second.message.category;
    std::size_t count = 0;
    for (auto at = records.begin(); at != records.end() && count < kRun && at->second.message.category == category;
         ++at, ++count) {
      bytes += at->second.message.line;
      last = at->first;
    }
  }
  std::optional<std::filesystem::path> unsynced_folder;
  try {
    TLogFile& file = FileOf(category);
    const Writing writing(writing_since);
    // When the path has come to lead to another file, into that one.
    if (!file.AppendAndKeep(bytes) && !file.AppendAndKeep(bytes))
      throw std::runtime_error(StrCat(file.Name(), "：路径所指的文件在写入时被替换"));
    unsynced_folder = file.TakeUnsyncedFolder();
  } catch (const std::bad_alloc&) {
    throw;  // no failure of the file
  } catch (const std::exception& error) {
    const std::lock_guard lock(records_mutex);
    // Only the first error of a spell is kept and told; later attempts that fail change nothing.
    if (!failing) {
      failing = true;
      failure_told = false;
      SetFailure(error);
    }
    return false;
  }
  {
    const std::lock_guard lock(records_mutex);
    // Records queued during the write have higher numbers and stay.
    const auto written = records.upper_bound(last);
    for (auto at = records.begin(); at != written; ++at) {
      outstanding -= at->second.with_host ? 0 : 1;
      in_file_due = in_file_due || at->second.kept_back;
    }
    records.erase(records.begin(), written);
    records_written = last;
    failing = false;
  }
  records_changed.notify_all();
  if (unsynced_folder) {
    const std::string note =
        StrCat("WriteLog:文件夹", platform::PathToGbk(*unsynced_folder), "无法打开，其中的文件名留待系统写入磁盘");
    pending.Push({std::string(kOwnCategory), LineOf(note, 0)});
  }
  return true;
}

void TQvWriteLog::Core::NoteLinesLost(const std::exception& error) noexcept {
  const std::lock_guard lock(records_mutex);
  // Only the first loss is noted. The notice is due even when its text cannot be stored.
  if (std::exchange(lines_lost_told, true)) return;
  lines_lost_due = true;
  try {
    lines_lost_why = platform::ErrorText(error);
  } catch (...) {
    memory_ran_out = true;
  }
}

void TQvWriteLog::Core::SetFailure(const std::exception& error) noexcept {
  try {
    failure = platform::ErrorText(error);
  } catch (...) {
    failure.clear();  // the host hears that the file fails, without why
    memory_ran_out = true;
  }
}

void TQvWriteLog::Core::Append(const TLogMessage& message) {
  TLogFile& file = FileOf(message.category);
  const Writing writing(writing_since);
  file.Append(message.line);
}

// Called by the writer thread only, which is why `files` needs no lock. A category's file object
// is made on first use and kept.
TLogFile& TQvWriteLog::Core::FileOf(const std::string& category) {
  if (!files.Find(category))
    files.Add(category, std::make_unique<TLogFile>(target.Stem(category), target.max_size_mb()));
  return **files.Find(category);
}

}  // namespace reentrust
