#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "support/locked_queue.h"
#include "support/log_file.h"
#include "support/order_list.h"
#include "support/periodic_thread.h"

namespace reentrust {

// The task's logger: a daily file for each category, written by one thread behind a queue. Any thread may write, and
// never waits for a file or hears of its trouble. The destructor writes what is still queued.
class TQvWriteLog {
 public:
  // "LogLevel" of section "WriteLog" in the host's shared settings file.
  static std::int32_t ConfiguredLevel();

  TQvWriteLog(std::string_view name, std::string_view dir, double max_size_mb,
              std::int32_t log_level = ConfiguredLevel());

  // Whether a record of this level is written. Ask before building a costly text.
  bool Accepts(std::int32_t level) const { return level <= log_level_; }

  void Write(std::string_view text, std::string_view category, std::int32_t level);

 private:
  struct TLogMessage {
    std::string category;
    std::string line;
    int retries = 0;
  };

  void WriteQueued();
  void Append(const TLogMessage& message);

  const std::int32_t log_level_;
  const LogTarget target_;
  TMyQueue<TLogMessage> pending_;
  TStrOrderList<std::unique_ptr<TLogFile>> files_;  // by category; the writer's alone
  PeriodicThread writer_;
};

}  // namespace reentrust
