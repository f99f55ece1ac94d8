#pragma once

#include <deque>
#include <functional>

#include "engine/process/worker.h"
#include "tests/common/fake_host.h"
#include "tests/harness/database_test.h"

namespace reentrust::test {

CallResult Accepted(std::string_view items = "");
CallResult Status(std::int32_t call, std::int32_t code, std::string_view message, std::string_view items = "");

// The items of a basket reply. An entry is its position, its code and its new serial number.
struct Entry {
  int position;
  std::int32_t code;
  std::int32_t serial_no = 0;
};
std::string Entries(std::initializer_list<Entry> entries);

// The file of today that a logger in `folder` writes for `stem`, which is its name and a category.
std::filesystem::path TodaysLog(const std::filesystem::path& folder, std::string_view stem);

// The real engine on a real database, driven step by step on the test's own thread, with the test as host and as
// trading services. No request may leave unless the table shows its orders as claimed.
class EngineTest : public DatabaseTest, private TradingServices {
 protected:
  void Prepare() override;
  void TearDown() override;

  // One read of each kind.
  void Read();

  // One pass of each kind, with every retry due.
  void Pass();

  // Adds the orders, reads them, and runs one pass.
  void Process(const std::vector<Order>& orders);

  // Puts these rows, whose numbers have commas between them, in a status behind the task's back.
  void SetStatus(std::string_view status, std::string_view serial_nos);

  // Whether the task would read the row again, were it waiting.
  bool IsForgotten(std::int32_t serial_no);

  // Stops the task, and has the watch give up on its sessions at once.
  void GiveUpAtTheStop();

  // Ends the test's use of the engine.
  std::string ErrorLog();

  // What the logger has written so far, while another thread may still use the engine.
  std::string ErrorLogSoFar() const;

  // Today's error log, which a folder in its place keeps from being written.
  std::filesystem::path ErrorLogPath() const;

  // The contents of the user messages.
  std::vector<std::string> Told() const;

  std::optional<FakeHost> host_;
  std::optional<TaskState> task_;
  std::optional<DbSession> db_;
  std::optional<Worker> worker_;

  // The next replies. Without one, every order is placed as 900 plus its number.
  std::deque<CallResult> replies_;
  std::function<void()> during_call_;

  // Each call as "SERVICE ORDER,ORDER".
  std::vector<std::string> calls_;
  std::string last_request_;

  // What the monitor was posted.
  TMonitroMessage totals_;

 private:
  CallResult CallService(const std::string& service, const std::string& request) override;

  TempFolder folder_;
  std::optional<TaskLog> log_;
  std::optional<platform::Window> monitor_;
};

}  // namespace reentrust::test
