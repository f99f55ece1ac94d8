/*
 * Pins down how windows exchange messages within and between threads. A send runs the procedure on
 * the thread that owns the window and brings back its answer, while a post only queues until that
 * thread dispatches. Tests with a second thread therefore keep the owner handling messages while
 * the other side waits.
 */
#include "platform/window.h"

#include <gmock/gmock.h>

#include <future>
#include <thread>

#include "platform/process.h"
#include "tests/common/fixtures.h"

namespace reentrust::platform {
namespace {

using test::WaitUntil;

constexpr std::uint32_t kId = 2000;

template <typename Result>
Result Await(std::future<Result> future) {
  // Polls instead of blocking in get(), because the sends under test are answered on this thread,
  // which must go on handling messages until the future is ready.
  EXPECT_TRUE(WaitUntil([&] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
  return future.get();
}

TEST(Window, AnswersASendOnItsOwnThread) {
  std::uint32_t answered_on = 0;
  const Window window([&](const Message& message) {
    answered_on = ThreadId();
    return static_cast<std::intptr_t>(message.wparam) + message.lparam;
  });
  EXPECT_EQ(Send(window.handle(), {kId, 1, 2}), 3);
  EXPECT_EQ(Await(std::async(std::launch::async, [&] { return Send(window.handle(), {kId, 40, 2}); })), 42);
  EXPECT_EQ(answered_on, ThreadId());
}

TEST(Window, DeliversPostsInOrderAlsoFromInsideAProcedure) {
  std::vector<std::uintptr_t> seen;
  const Window window([&](const Message& message) {
    // Message 1 is entered first but dispatches 2 and 3 before it records itself, hence the order
    // 2, 3, 1.
    if (message.wparam == 1) DispatchMessages();  // as a modal loop would
    seen.push_back(message.wparam);
    return 0;
  });
  for (const std::uintptr_t number : {1, 2, 3}) ASSERT_TRUE(Post(window.handle(), {kId, number}));
  EXPECT_THAT(seen, testing::IsEmpty());
  DispatchMessages();
  EXPECT_THAT(seen, testing::ElementsAre(2, 3, 1));
}

TEST(Window, ASenderKeepsAnsweringItsOwnWindows) {
  WindowHandle other = 0;
  // Sends back to a thread that is itself blocked in Send. That thread must answer 7 meanwhile, or
  // both would wait for each other; the outer answer is then 7 + 1.
  const Window window([&](const Message&) { return Send(other, {kId}) + 1; });
  EXPECT_EQ(Await(std::async(std::launch::async,
                             [&] {
                               const Window own([](const Message&) { return 7; });
                               other = own.handle();
                               return Send(window.handle(), {kId});
                             })),
            8);
}

TEST(Window, ASendReturnsWhenTheWindowIsGoneOrGoes) {
  std::promise<WindowHandle> created;
  std::thread owner([&] {
    const Window window([](const Message&) { return 0; });
    created.set_value(window.handle());
    WaitForMessages(std::chrono::seconds(60));
  });
  const WindowHandle handle = created.get_future().get();
  // The owner may answer this send or destroy its window first; the result is 0 either way.
  EXPECT_EQ(Send(handle, {kId}), 0);
  owner.join();
  EXPECT_FALSE(WindowExists(handle));
  EXPECT_EQ(Send(handle, {kId}), 0);
  EXPECT_FALSE(Post(handle, {kId}));
}

}  // namespace
}  // namespace reentrust::platform
