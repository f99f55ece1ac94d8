// The host's handling of a status text where memory runs out, at each allocation that it makes.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <new>

#include "status_texts.h"
#include "support/text.h"
#include "tests/common/fixtures.h"

namespace reentrust::test {
namespace {

// The allocation on this thread that fails, counted from 1; 0 for none.
thread_local int failing_allocation = 0;

}  // namespace
}  // namespace reentrust::test

void* operator new(std::size_t size) {
  if (reentrust::test::failing_allocation > 0 && --reentrust::test::failing_allocation == 0) throw std::bad_alloc();
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
// Not inlined, so that the compiler does not take a block from new to be freed by free.
[[gnu::noinline]] void operator delete(void* block) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace reentrust::test {
namespace {

// Whichever allocation fails, the task hears that the host has not kept the line, and once memory is back the line is
// written once. The error output says once that memory ran out.
TEST(HostMemory, AStatusTextThatMemoryCannotHoldIsAnsweredAsNotYetKept) {
  std::mutex mutex;
  std::string written;
  sim::Output output("standard output",
                     [&](std::string_view bytes) -> platform::WriteOutcome {
                       const std::lock_guard lock(mutex);
                       written += bytes;
                       return {.written = bytes.size()};
                     },
                     {});
  output.Start();
  sim::StatusTexts statuses(output);
  const TTaskHostRecord host_record{};
  std::string expected;
  testing::internal::CaptureStderr();
  std::uint32_t record_no = 0;
  for (int failing = 1;; ++failing) {
    const std::string text = StrCat("[Unsettled] ", ++record_no);
    const THostStatusBlock status{.HostRecord = &host_record, .Kind = 6, .Text = text.c_str(), .RecordNo = record_no};
    failing_allocation = failing;
    const std::intptr_t answer = statuses.Take(status);
    const bool failed = failing_allocation == 0;
    failing_allocation = 0;
    EXPECT_EQ(answer, failed ? HOST_STATUS_PENDING : 0) << failing;
    if (failed) {
      EXPECT_EQ(statuses.Take(status), 0) << failing;
    }
    StrAppend(expected, "status 6 ", text, '\n');
    if (!failed) break;
  }
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(WaitUntil([&] {
    const std::lock_guard lock(mutex);
    return written == expected;
  })) << written;
  EXPECT_THAT(errors, testing::StartsWith("reentrust-host: memory ran out; "));
  EXPECT_EQ(std::ranges::count(errors, '\n'), 1) << errors;
}

}  // namespace
}  // namespace reentrust::test
