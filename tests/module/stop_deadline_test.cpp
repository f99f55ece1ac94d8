// The host's end of a stop that its threads outlast.
#include <gmock/gmock.h>

#include <iostream>

#include "stop_deadline.h"
#include "tests/common/fixtures.h"

namespace reentrust::test {
namespace {

// The time runs out at once, as across a pause of the whole process, with two threads still in the module. Once the
// deadline has looked a few times, the test says so on the error output, and then lets all be on record: the task has
// said so, and the host's output holds no line of the record.
void StopWhile(bool task_said_recorded, std::size_t held_records) {
  const std::atomic<bool> stop_requested = true;
  const std::atomic<std::int32_t> running = 2;
  std::atomic<int> asked = 0;
  std::atomic<bool> recorded = task_said_recorded;
  std::atomic<std::size_t> held = held_records;
  sim::StopDeadline deadline(
      std::chrono::seconds(0), stop_requested, running,
      [&] {
        ++asked;
        return recorded.load();
      },
      [&] {
        ++asked;
        return held.load();
      });
  deadline.Begin();
  if (!WaitUntil([&] { return asked > 3; })) return;
  std::cerr << "now on record" << std::endl;
  held = 0;
  recorded = true;
  (void)WaitUntil([] { return false; });
}

// The process goes on until the task has said that all is on record, and only then ends, saying so.
TEST(StopDeadlineDeathTest, EndsOnlyOnceTheTaskHasSaidThatAllIsOnRecord) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(StopWhile(false, 0), testing::ExitedWithCode(1),
              "2 of the task's threads have not returned 0 s after the stop.*\n.*now on record\n.*"
              "2 of the task's threads did not return within 0 s of the stop; the task has said that what they held is "
              "on record");
}

// The task has said that all is on record, but the host has not written all the lines of the record that it took: it
// says that it waits for its own output, not for the task, and ends only once they are written.
TEST(StopDeadlineDeathTest, EndsOnlyOnceItsOutputHasWrittenTheLinesOfTheRecordThatItHolds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(StopWhile(true, 3), testing::ExitedWithCode(1),
              "^reentrust-host: the task has said that what its threads hold is on record, but the host's own output "
              "still holds 3 lines of the record that it has not written; the host ends once it has written them\n"
              "now on record\n.*2 of the task's threads did not return within 0 s");
}

}  // namespace
}  // namespace reentrust::test
