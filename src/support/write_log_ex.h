#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "support/ini_file.h"
#include "support/locked_queue.h"
#include "support/log_file.h"
#include "support/order_list.h"
#include "support/periodic_thread.h"

namespace reentrust {

// The service-call logger. A dispatcher thread hands each record to the writer thread of its file, which appends a
// burst in one write and keeps no file open. It blanks a leading sign-on identifier, and below level 5 it holds back
// queries. Any thread may write. The destructor writes what is still queued.
class TqvWriteLogEx {
 public:
  // The level is "LogLevel" of section "common" in `ini_name` beside the executable, or in the host's own file when
  // that name is blank. It is read again every 10 seconds.
  TqvWriteLogEx(std::string_view name, std::string_view log_dir, double max_size_mb, std::string_view ini_name);
  ~TqvWriteLogEx();

  void WriteLog(std::string_view text, std::string_view file_key, std::int32_t level);

 private:
  struct TLogMessage {
    std::string file_key;
    std::string line;
  };
  class TWriteLogThread;

  void ReadLevel();
  void Dispatch();

  const LogTarget target_;
  TIniFile ini_;
  platform::Tick last_read_ = 0;
  std::atomic<std::int32_t> log_level_ = 0;
  TMyQueue<TLogMessage> pending_;
  TStrOrderList<std::unique_ptr<TWriteLogThread>> writers_;  // by file key; the dispatcher's alone
  std::optional<PeriodicThread> dispatcher_;
};

}  // namespace reentrust
