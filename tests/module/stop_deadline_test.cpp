// The host's end of a stop that its threads outlast.
#include <gmock/gmock.h>

#include <iostream>
#include <mutex>
#include <vector>

#include "status_texts.h"
#include "stop_deadline.h"
#include "tests/common/fixtures.h"

namespace reentrust::test {
namespace {

// The time runs out at once, as across a pause of the whole process, with two threads still in the module. Once the
// deadline has looked a few times, the test says so on the error output, and then lets all be on record: the task has
// said so, and the host's output holds no line of the record.
void StopWhile(bool task_said_recorded, const std::vector<std::uint32_t>& held_records) {
  const std::atomic<bool> stop_requested = true;
  const std::atomic<std::int32_t> running = 2;
  std::atomic<int> asked = 0;
  std::atomic<bool> recorded = task_said_recorded;
  std::mutex mutex;
  std::vector<std::uint32_t> held = held_records;
  sim::StopDeadline deadline(
      std::chrono::seconds(0), stop_requested, running,
      [&] {
        ++asked;
        return recorded.load();
      },
      [&] {
        ++asked;
        const std::lock_guard lock(mutex);
        return held;
      });
  deadline.Begin();
  if (!WaitUntil([&] { return asked > 3; })) return;
  std::cerr << "now on record" << std::endl;
  {
    const std::lock_guard lock(mutex);
    held.clear();
  }
  recorded = true;
  (void)WaitUntil([] { return false; });
}

// The task has said that all is on record, and three lines of it are in the host's output, which blocks. Texts from the
// task then say that its error log has some of them, and then all.
void StopWhileTheOutputBlocks() {
  std::atomic<bool> unblocked = false;
  sim::Output output("standard output",
                     [&](std::string_view) -> platform::WriteOutcome {
                       unblocked.wait(false);
                       return {.error = std::make_error_code(std::errc::io_error)};
                     },
                     {});
  const struct Unblock {
    std::atomic<bool>& unblocked;
    ~Unblock() {
      unblocked = true;
      unblocked.notify_all();
    }
  } unblock{unblocked};  // so that the output can be destroyed
  output.Start();
  sim::StatusTexts statuses(output);
  const TTaskHostRecord task{};
  const auto send = [&](const char* text, std::uint32_t record_no, std::uint32_t in_file) {
    return statuses.Take(
        {.HostRecord = &task, .Kind = 6, .Text = text, .RecordNo = record_no, .RecordsInFile = in_file});
  };
  for (std::uint32_t record_no = 1; record_no <= 3; ++record_no) send("[Unsettled]", record_no, 0);

  const std::atomic<bool> stop_requested = true;
  const std::atomic<std::int32_t> running = 2;
  std::atomic<int> asked = 0;
  sim::StopDeadline deadline(
      std::chrono::seconds(0), stop_requested, running, [] { return true; },
      [&] {
        ++asked;
        return output.HeldRecords();
      });
  deadline.Begin();
  for (const std::uint32_t in_file : {2u, 3u}) {
    const int seen = asked;
    if (!WaitUntil([&] { return asked > seen + 3; })) return;
    std::cerr << "the error log has " << in_file << std::endl;
    send("hint", 0, in_file);
  }
  (void)WaitUntil([] { return false; });
}

// The process goes on until the task has said that all is on record, and only then ends, saying so.
TEST(StopDeadlineDeathTest, EndsOnlyOnceTheTaskHasSaidThatAllIsOnRecord) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(StopWhile(false, {}), testing::ExitedWithCode(1),
              "2 of the task's threads have not returned 0 s after the stop.*\n.*now on record\n.*"
              "2 of the task's threads did not return within 0 s of the stop; the task has said that what they held is "
              "on record");
}

// The task has said that all is on record, but the host has not written all the lines of the record that it took: it
// says that it waits for its own output, not for the task, and ends only once they are written.
TEST(StopDeadlineDeathTest, EndsOnlyOnceItsOutputHasWrittenTheLinesOfTheRecordThatItHolds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(StopWhile(true, {8, 4, 6, 7, 10}), testing::ExitedWithCode(1),
              "^reentrust-host: the task has said that what its threads hold is on record, but the host's own output "
              "still holds lines 4, 6 to 8 and 10 of the record, which it has not written and the task's error log "
              "does not have; the host ends once either has them\n"
              "now on record\n.*2 of the task's threads did not return within 0 s");
}

// Lines of the record that the host's output holds and the task's error log has since taken do not hold the end.
TEST(StopDeadlineDeathTest, EndsOnceTheLinesOfTheRecordThatItsOutputHoldsAreInTheErrorLog) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(StopWhileTheOutputBlocks(), testing::ExitedWithCode(1),
              "^reentrust-host: the task has said that what its threads hold is on record, but the host's own output "
              "still holds lines 1 to 3 of the record, .*\nthe error log has 2\nthe error log has 3\n"
              ".*2 of the task's threads did not return within 0 s");
}

}  // namespace
}  // namespace reentrust::test
