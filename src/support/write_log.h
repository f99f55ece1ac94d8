#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/locked_queue.h"
#include "support/log_file.h"
#include "support/order_list.h"
#include "support/periodic_thread.h"

namespace reentrust {

// The task's logger: a daily file for each category, written by one thread behind a queue. Any thread may write, and
// never waits for a file. An ordinary line that cannot be written is tried 20 times and then dropped, with a note of
// the failure. A record, such as a row's line for an operator, is never dropped while the logger lasts: it waits in its
// order and is tried again each cycle, and what waits behind a failed write can be taken for another channel. The
// destructor writes what is still queued.
class TQvWriteLog {
 public:
  // "LogLevel" of section "WriteLog" in the host's shared settings file.
  static std::int32_t ConfiguredLevel();

  TQvWriteLog(std::string_view name, std::string_view dir, double max_size_mb,
              std::int32_t log_level = ConfiguredLevel());

  // Whether a record of this level is written. Ask before building a costly text.
  bool Accepts(std::int32_t level) const { return level <= log_level_; }

  void Write(std::string_view text, std::string_view category, std::int32_t level);

  // Queues a record, whatever the level, and returns its number: the first is 1, and each next one is 1 more. Throws
  // only when memory runs out, and has then queued nothing.
  std::uint64_t WriteRecord(std::string_view text, std::string_view category);

  // Every record up to this number is in its file.
  std::uint64_t RecordsWritten() const { return records_written_; }

  // The number of the last record queued.
  std::uint64_t RecordsQueued() const;

  // Whether the last attempt at a record failed.
  bool RecordsFailing() const;

  // Whether the writer has been short of memory.
  bool MemoryRanOut() const { return memory_ran_out_; }

  // What waits while writing fails: the records not taken before, oldest first, and once for each spell of failure,
  // why writing fails. Nothing while records are being written. The records go on waiting for their files.
  struct Unwritten {
    std::string failure;
    std::vector<std::pair<std::uint64_t, std::string>> lines;  // number and line, without its line break
  };
  Unwritten TakeUnwritten();

 private:
  struct TLogMessage {
    std::string category;
    std::string line;
    int retries = 0;
  };

  struct Record {
    std::uint64_t number;
    TLogMessage message;
  };

  std::string LineOf(std::string_view text, std::int32_t level) const;

  // The writer's cycle. A failed allocation leaves each record where it was, for the next cycle.
  void WriteQueued() noexcept;
  void WriteRecords();
  void Append(const TLogMessage& message);

  const std::int32_t log_level_;
  const LogTarget target_;
  TMyQueue<TLogMessage> pending_;
  TStrOrderList<std::unique_ptr<TLogFile>> files_;  // by category; the writer's alone

  mutable std::mutex records_mutex_;
  std::list<Record> records_;  // in their order; only the writer takes them off, once written
  std::uint64_t records_queued_ = 0;
  std::uint64_t records_taken_ = 0;  // by TakeUnwritten
  bool failing_ = false;             // since the last record that was written
  bool failure_told_ = false;
  std::string failure_;
  std::atomic<std::uint64_t> records_written_ = 0;
  std::atomic<bool> memory_ran_out_ = false;

  PeriodicThread writer_;
};

}  // namespace reentrust
