#pragma once

#include <sys/types.h>

#include <csignal>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/descriptor.h"

#include "tests/harness/test_database.h"

namespace reentrust::test {

// A line of the stand-in services' own record.
struct JournalEntry {
  std::int64_t time_us;
  std::string service;
  std::int32_t order;
  std::int32_t new_serial_no;  // 0 when the order was not placed
  bool reported;
};

// reentrust-host in a private copy of bin/, as a deployment would run it. The destructor kills one that still runs.
class HostProcess {
 public:
  HostProcess();
  ~HostProcess();

  // For changes before the start.
  const std::filesystem::path& folder() const { return folder_.path(); }

  // For the next start: standard output goes to a pipe that is full, and that nothing reads until UnblockOutput.
  void BlockOutput();
  void UnblockOutput();

  // For the next start: standard input is open for writing only, as `0>/dev/null` leaves it, and cannot be read.
  void UnreadableInput() { unreadable_input_ = true; }

  // `variables` are NAME=VALUE, added to the environment.
  void Start(std::vector<std::string> arguments, std::vector<std::string> variables = {});

  // Starts it, and waits until the task is initialised. Throws with the output when that does not happen.
  void StartTask(const std::string& connection_string, std::vector<std::string> variables = {});

  void Command(const std::string& line) const;

  // Announces the order's cancellation.
  void Push(const Order& order) const;

  // These return the exit status, or 128 and the signal that ended it; -1 when it does not end.
  int Wait();
  int Stop(int signal = SIGTERM);

  pid_t pid() const { return pid_; }

  // Standard output and standard error so far, in GBK; of a blocked output, what has been read of it.
  std::string Output() const;
  [[nodiscard]] bool WaitForOutput(std::string_view text, std::size_t times = 1) const;

  std::string Log(std::string_view category) const;
  std::vector<JournalEntry> Journal() const;

 private:
  TempFolder folder_;
  pid_t pid_ = 0;
  int input_ = -1;
  bool unreadable_input_ = false;
  std::optional<platform::Descriptor> output_read_, output_write_;  // of a blocked output
  mutable std::mutex piped_mutex_;
  std::string piped_;    // what has been read of it
  std::jthread reader_;  // reads it, once unblocked, until the host has gone
};

std::size_t CountOccurrences(std::string_view text, std::string_view part);

}  // namespace reentrust::test
