#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "support/locked_queue.h"
#include "support/log_file.h"
#include "support/order_list.h"

namespace reentrust {

// The task's logger: a daily file for each category, written by one thread behind a queue. Any thread may write, and
// never waits for a file. An ordinary line that cannot be written is tried 20 times and then dropped, with a note of
// the failure; one that memory cannot hold is dropped, and MemoryRanOut says so.
//
// A record, such as a row's line for an operator, is never dropped while the logger lasts. It is written oldest first,
// and counts as written only once it is on the disk, in the file that its path names when the write has returned: a
// file that has been deleted or replaced meanwhile is opened again, and its folder made again, and the records are
// written there. While records cannot be written so, or a write has not returned for a few seconds, they are lent, one
// at a time, to the thread that hands them to the host; each stays here until its file has it, and the logger alone
// knows where each one is: queued, written, or with the host.
//
// The destructor writes what is still queued, unless a write has not returned for a few seconds: the writer is then
// left to finish on its own, and the module stays loaded for it.
class TQvWriteLog {
  struct Core;

 public:
  // "LogLevel" of section "WriteLog" in the host's shared settings file.
  static std::int32_t ConfiguredLevel();

  TQvWriteLog(std::string_view name, std::string_view dir, double max_size_mb,
              std::int32_t log_level = ConfiguredLevel());
  ~TQvWriteLog();
  TQvWriteLog(const TQvWriteLog&) = delete;
  TQvWriteLog& operator=(const TQvWriteLog&) = delete;

  // Whether a record of this level is written. Ask before building a costly text.
  bool Accepts(std::int32_t level) const { return level <= core_->log_level; }

  void Write(std::string_view text, std::string_view category, std::int32_t level) noexcept;

  // Queues a record, whatever the level, and returns its number: the first is 1, and each next one is 1 more. Throws
  // only when memory runs out, and has then queued nothing.
  std::uint64_t WriteRecord(std::string_view text, std::string_view category);

  // Every record up to this number is in its file, on the disk.
  std::uint64_t RecordsWritten() const { return core_->records_written; }

  // Where a record is. One that is out with the host, and not yet answered, is still queued.
  enum class Place { kQueued, kWritten, kWithHost };
  Place Where(std::uint64_t number) const;

  // Waits until a record is written or taken by the host, for `timeout` at most; the writer begins its next cycle now.
  void AwaitProgress(std::chrono::milliseconds timeout) const;

  // Whether every record queued is in its file or with the host.
  bool AllOnRecord() const;

  // Whether the host has taken any record.
  bool AnyWithHost() const;

  // Whether the last attempt at a record failed, or the one under way has not returned for a few seconds.
  bool RecordsFailing() const;

  // Whether the writer has been short of memory, or a line could not be made for want of it.
  bool MemoryRanOut() const { return core_->memory_ran_out; }
  void NoteMemoryRanOut() noexcept { core_->memory_ran_out = true; }

  // A text about the record, lent to the one thread that hands them to the host, until it gives the host's answer.
  // While writing fails: once for each spell of failure, why it fails; then each record that is neither written nor
  // with the host, oldest first. Once the file has taken records that the host had not yet kept: up to which one the
  // file has them all. And once for the logger, why ordinary lines were dropped, when not even the note of that could
  // be written. A loan that is destroyed unanswered was not sent, and goes back to be lent again; a record that the
  // host did not take is lent again at the next Lend.
  class Loan {
   public:
    enum class Kind { kFailure, kRecord, kInFile, kLinesLost };

    Loan(Loan&& other) noexcept;
    Loan& operator=(Loan&&) = delete;
    ~Loan();  // not sent

    Kind kind() const { return kind_; }
    // The failure, or the record's line without its line break; empty for kInFile.
    const std::string& text() const { return text_; }
    // The record's number, or for kInFile the number up to which every record is written.
    std::uint64_t number() const { return number_; }

    // The text was sent, and the host took it or not.
    void Answer(bool taken) noexcept;

   private:
    friend class TQvWriteLog;
    Loan(std::shared_ptr<TQvWriteLog::Core> core, Kind kind, std::string text, std::uint64_t number)
        : core_(std::move(core)), kind_(kind), text_(std::move(text)), number_(number) {}

    std::shared_ptr<TQvWriteLog::Core> core_;  // null once answered
    Kind kind_;
    std::string text_;
    std::uint64_t number_;
  };

  // What is to be lent now, in its order. Throws std::bad_alloc, and has then lent nothing.
  std::vector<Loan> Lend();

 private:
  struct TLogMessage {
    std::string category;
    std::string line;
    int retries = 0;
  };

  struct Record {
    TLogMessage message;
    bool lent = false;
    bool with_host = false;
    bool kept_back = false;  // the host answered that it has it and has not yet kept it
  };

  // What the writer's thread shares with the logger, and keeps should it outlive the logger.
  struct Core {
    Core(std::string_view name, std::string_view dir, double max_size_mb, std::int32_t level)
        : log_level(level), target(name, dir, max_size_mb) {}

    // The writer's cycle. A failed allocation leaves each record where it was, for the next cycle.
    void WriteQueued() noexcept;
    void WriteRecords();
    // Writes one run of records of a category; false when it failed.
    bool WriteRun();
    void Append(const TLogMessage& message);
    TLogFile& FileOf(const std::string& category);

    // Whether a write has not returned for a few seconds. Callers hold records_mutex.
    bool Stuck() const;
    bool Failing() const { return failing || Stuck(); }
    void SetFailure(const std::exception& error) noexcept;              // callers hold records_mutex
    void NoteLinesLost(const std::exception& error) noexcept;           // takes records_mutex
    bool RecordsFailing() const;                                        // takes records_mutex
    void Return(const Loan& loan, std::optional<bool> taken) noexcept;  // nullopt: never sent

    // For the writer: false, without waiting any longer, once the logger is being destroyed.
    bool Pause(std::chrono::milliseconds duration);

    const std::int32_t log_level;
    const LogTarget target;
    TMyQueue<TLogMessage> pending;
    TStrOrderList<std::unique_ptr<TLogFile>> files;  // by category; the writer's alone

    mutable std::mutex records_mutex;
    mutable std::condition_variable records_changed;  // a record is written, or with the host
    std::map<std::uint64_t, Record> records;          // by number, until written; only the writer takes them off
    std::uint64_t records_queued = 0;
    std::uint64_t outstanding = 0;  // neither written nor with the host
    bool any_with_host = false;
    bool failing = false;  // since the last record that was written
    bool failure_told = false;
    bool in_file_due = false;     // records that the host had kept back are written, and it has not heard so
    bool lines_lost_due = false;  // ordinary lines were dropped unnoted, and the host has not heard so
    bool lines_lost_told = false;
    std::string failure;
    std::string lines_lost_why;
    std::atomic<std::uint64_t> records_written = 0;
    std::atomic<std::int64_t> writing_since = -1;  // the tick at which the write under way began
    std::atomic<bool> memory_ran_out = false;

    std::mutex stop_mutex;
    std::condition_variable stop_changed;
    bool stopping = false;  // these under stop_mutex
    bool hurried = false;   // the next cycle begins at once
    bool finished = false;
  };

  std::shared_ptr<Core> core_;
  std::thread writer_;
};

}  // namespace reentrust
