// An object of static storage that owns a thread, in a library that unloads or whose process ends.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "platform/library.h"
#include "tests/common/fixtures.h"

namespace reentrust::test {
namespace {

using StartTickerFunction = void(std::atomic<int>*, std::atomic<bool>*);
using StopTickerFunction = void();

// The library, with its thread started and running.
platform::Library StartProbe(std::atomic<int>& cycles, std::atomic<bool>& destroyed) {
  const std::optional<platform::Library> probe = platform::Library::Load("process_end_probe.dll");
  if (!probe) throw std::runtime_error("process_end_probe.dll did not load");
  probe->Find<StartTickerFunction>("StartTicker")(&cycles, &destroyed);
  if (!WaitUntil([&] { return cycles > 0; })) throw std::runtime_error("the probe's thread did not run");
  return *probe;
}

TEST(ProcessEnd, AnUnloadInALivingProcessDestroysTheObject) {
  std::atomic<int> cycles = 0;
  std::atomic<bool> destroyed = false;
  platform::Library probe = StartProbe(cycles, destroyed);
  probe.Find<StopTickerFunction>("StopTicker")();
  EXPECT_FALSE(destroyed);
  std::move(probe).Unload();
  EXPECT_TRUE(destroyed);
}

// ExitProcess ends the thread wherever it is, before the library's static objects are destroyed: one that joined it
// would wait for good.
TEST(ProcessEndDeathTest, TheEndOfTheProcessWaitsForNoThread) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto end = [] {
    std::atomic<int> cycles = 0;
    std::atomic<bool> destroyed = false;
    StartProbe(cycles, destroyed);
    std::_Exit(3);
  };
  EXPECT_EXIT(end(), testing::ExitedWithCode(3), "");
}

}  // namespace
}  // namespace reentrust::test
