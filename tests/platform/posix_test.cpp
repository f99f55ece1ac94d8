/*
 * Exercises the platform layer against the real message queue, locale and file system of a POSIX
 * system. A test first arranges its surroundings, such as a window, a Chinese locale or a
 * temporary configuration folder, and then reads the result back through the platform's calls. The
 * tests share no state.
 */
#include <gmock/gmock.h>
#include <poll.h>

#include "platform/file.h"
#include "platform/gbk.h"
#include "platform/posix/message_queue.h"
#include "platform/registry.h"
#include "platform/window.h"
#include "tests/common/fixtures.h"

namespace reentrust::platform {
namespace {

bool Readable() {
  // A timeout of 0 makes poll answer at once. It returns the number of ready descriptors, so an
  // empty queue gives false.
  pollfd queue{MessageQueueDescriptor(), POLLIN};
  return poll(&queue, 1, 0) == 1;
}

// Else a toolkit's modal loop, entered from a procedure, would sleep on the messages behind it.
TEST(MessageQueueDescriptor, IsReadableExactlyWhileMessagesWait) {
  std::vector<bool> readable_inside;
  const Window window([&](const Message&) {
    // With two posts, the first call still has one message behind it and sees true, the second has
    // none and sees false.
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

// Once a host has called setlocale, as Qt does, the C library speaks the desktop's language in the locale's encoding.
TEST(SystemError, SpeaksGbkUnderAChineseUtf8Locale) {
  const test::ChineseUtf8Locale locale;
  if (!locale.active()) GTEST_SKIP() << "needs zh_CN.UTF-8";
  EXPECT_EQ(SystemError(ENOSPC).message(), "设备上没有空间");
  EXPECT_EQ(SystemError(ENOSPC), std::errc::no_space_on_device);

  const test::TempFolder folder;
  const std::string text = test::ErrorOf([&] { AppendFile(folder / "missing" / "a.log"); });
  EXPECT_EQ(text, "open: 没有那个文件或目录");
  // The first six bytes of the text are "open: ", so substr(6) leaves the bare description.
  EXPECT_EQ(std::system_error(SystemError(ENOENT), "撤补.log").what(), "撤补.log: " + text.substr(6));

  const std::string full = "撤补.log: 设备上没有空间";
  EXPECT_EQ(ErrorText(std::system_error(ENOSPC, std::generic_category(), "撤补.log")), full);
  EXPECT_EQ(ErrorText(std::system_error(SystemError(ENOSPC), "撤补.log")), full);
  EXPECT_EQ(ErrorText(std::runtime_error(full)), full);
}

TEST(Registry, IsAFileInTheUsersConfiguration) {
  const test::TempFolder home;
  const test::ScopedVariable variable("XDG_CONFIG_HOME", home.path());
  EXPECT_EQ(ReadUserRegistry("\\Software\\Trade", "Switch"), std::nullopt);
  std::filesystem::create_directories(home / "reentrust/registry/Software/Trade");
  // The file ends in a newline, which the value read back does not have.
  test::SetFileContents(home / "reentrust/registry/Software/Trade/Switch", "Yes\n");
  EXPECT_EQ(ReadUserRegistry("\\Software\\Trade", "Switch"), "Yes");
}

}  // namespace
}  // namespace reentrust::platform
