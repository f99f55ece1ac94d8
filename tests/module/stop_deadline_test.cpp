// The host's end of a stop that its threads outlast.
#include <gmock/gmock.h>

#include <iostream>

#include "stop_deadline.h"
#include "tests/common/fixtures.h"

namespace reentrust::test {
namespace {

// The time runs out, as across a pause of the whole process, before the task has said that all is on record: the
// process goes on until it has, and only then ends, saying so.
TEST(StopDeadlineDeathTest, EndsOnlyOnceTheTaskHasSaidThatAllIsOnRecord) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto stop = [] {
    const std::atomic<bool> stop_requested = true;
    const std::atomic<std::int32_t> running = 2;
    std::atomic<int> asked = 0;
    std::atomic<bool> recorded = false;
    sim::StopDeadline deadline(std::chrono::seconds(0), stop_requested, running, [&] {
      ++asked;
      return recorded.load();
    });
    deadline.Begin();
    if (!WaitUntil([&] { return asked > 3; })) return;
    std::cerr << "now on record" << std::endl;
    recorded = true;
    (void)WaitUntil([] { return false; });
  };
  EXPECT_EXIT(stop(), testing::ExitedWithCode(1),
              "2 of the task's threads have not returned 0 s after the stop.*\n.*now on record\n.*"
              "2 of the task's threads did not return within 0 s of the stop; the task has said that what they held is "
              "on record");
}

}  // namespace
}  // namespace reentrust::test
