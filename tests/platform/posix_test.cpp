#include <gtest/gtest.h>
#include <poll.h>

#include "platform/posix/message_queue.h"
#include "platform/registry.h"
#include "platform/window.h"
#include "tests/common/fixtures.h"

namespace reentrust::platform {
namespace {

bool Readable() {
  pollfd queue{MessageQueueDescriptor(), POLLIN};
  return poll(&queue, 1, 0) == 1;
}

// Else a toolkit's modal loop, entered from a procedure, would sleep on the messages behind it.
TEST(MessageQueueDescriptor, IsReadableExactlyWhileMessagesWait) {
  std::vector<bool> readable_inside;
  const Window window([&](const Message&) {
    readable_inside.push_back(Readable());
    return 0;
  });
  EXPECT_FALSE(Readable());
  Post(window.handle(), {});
  Post(window.handle(), {});
  EXPECT_TRUE(Readable());
  DispatchMessages();
  EXPECT_EQ(readable_inside, (std::vector{true, false}));
}

TEST(Registry, IsAFileInTheUsersConfiguration) {
  const test::TempFolder home;
  const test::ScopedVariable variable("XDG_CONFIG_HOME", home.path());
  EXPECT_EQ(ReadUserRegistry("\\Software\\Trade", "Switch"), std::nullopt);
  std::filesystem::create_directories(home / "reentrust/registry/Software/Trade");
  test::SetFileContents(home / "reentrust/registry/Software/Trade/Switch", "Yes\n");
  EXPECT_EQ(ReadUserRegistry("\\Software\\Trade", "Switch"), "Yes");
}

}  // namespace
}  // namespace reentrust::platform
