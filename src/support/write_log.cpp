#include "support/write_log.h"

#include "platform/process.h"
#include "support/date_text.h"
#include "support/host_files.h"
#include "support/ini_file.h"

namespace reentrust {
namespace {

using namespace std::chrono_literals;

constexpr int kMaxTries = 20;
constexpr std::string_view kOwnCategory = "WriteLogError";
constexpr std::int32_t kRecordLevel = 0;
constexpr std::string_view kLineBreak = "\r\n";

}  // namespace

std::int32_t TQvWriteLog::ConfiguredLevel() {
  return TIniFile(ServerInfoPath()).ReadInteger("WriteLog", "LogLevel", 0);
}

TQvWriteLog::TQvWriteLog(std::string_view name, std::string_view dir, double max_size_mb, std::int32_t log_level)
    : log_level_(log_level), target_(name, dir, max_size_mb), writer_(100ms, [this] { WriteQueued(); }) {}

std::string TQvWriteLog::LineOf(std::string_view text, std::int32_t level) const {
  return StrCat(FormatDateTime("HHmmss.zzz", platform::Now()), '[', level, "][", platform::ThreadId(),
                "]: ", Trim(text), kLineBreak);
}

void TQvWriteLog::Write(std::string_view text, std::string_view category, std::int32_t level) {
  if (!Accepts(level)) return;
  pending_.Push({std::string(Trim(category)), LineOf(text, level)});
}

std::uint64_t TQvWriteLog::WriteRecord(std::string_view text, std::string_view category) {
  std::list<Record> record;
  record.push_back({0, {std::string(Trim(category)), LineOf(text, kRecordLevel)}});
  const std::lock_guard lock(records_mutex_);
  record.front().number = ++records_queued_;
  records_.splice(records_.end(), record);  // allocates nothing, so the number is never lost
  return records_queued_;
}

std::uint64_t TQvWriteLog::RecordsQueued() const {
  const std::lock_guard lock(records_mutex_);
  return records_queued_;
}

bool TQvWriteLog::RecordsFailing() const {
  const std::lock_guard lock(records_mutex_);
  return failing_;
}

TQvWriteLog::Unwritten TQvWriteLog::TakeUnwritten() {
  const std::lock_guard lock(records_mutex_);
  Unwritten unwritten;
  if (!failing_) return unwritten;
  if (!failure_told_) unwritten.failure = failure_;
  for (const Record& record : records_) {
    if (record.number <= records_taken_) continue;
    std::string_view line = record.message.line;
    line.remove_suffix(kLineBreak.size());
    unwritten.lines.emplace_back(record.number, std::string(line));
  }
  failure_told_ = true;
  if (!unwritten.lines.empty()) records_taken_ = unwritten.lines.back().first;
  return unwritten;
}

void TQvWriteLog::WriteQueued() noexcept {
  try {
    WriteRecords();
    while (std::optional<TLogMessage> message = pending_.Pop()) {
      try {
        Append(*message);
      } catch (const std::exception& error) {
        if (++message->retries < kMaxTries && writer_.Pause(10ms)) {
          pending_.Push(std::move(*message));
        } else if (message->category != kOwnCategory) {
          Write(StrCat("WriteLog失败:", error.what()), kOwnCategory, 0);
        }
      }
      WriteRecords();  // a long spell of failing lines must not keep the records waiting
    }
  } catch (const std::bad_alloc&) {
    memory_ran_out_ = true;  // an ordinary line may be lost; a record is still in its place
  }
}

void TQvWriteLog::WriteRecords() {
  for (;;) {
    const Record* next = nullptr;
    {
      const std::lock_guard lock(records_mutex_);
      if (records_.empty()) return;
      next = &records_.front();  // stays where it is: others only add at the back
    }
    try {
      Append(next->message);
    } catch (const std::bad_alloc&) {
      throw;  // no failure of the file
    } catch (const std::exception& error) {
      const std::lock_guard lock(records_mutex_);
      if (!failing_) {
        failure_ = StrCat(error.what());
        failing_ = true;
        failure_told_ = false;
      }
      return;
    }
    const std::lock_guard lock(records_mutex_);
    records_written_ = next->number;
    records_.pop_front();
    failing_ = false;
  }
}

void TQvWriteLog::Append(const TLogMessage& message) {
  if (!files_.Find(message.category)) {
    files_.Add(message.category, std::make_unique<TLogFile>(target_.Stem(message.category), target_.max_size_mb()));
  }
  (*files_.Find(message.category))->Append(message.line);
}

}  // namespace reentrust
