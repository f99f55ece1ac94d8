/*
 * Checks the Windows side of the platform layer against the system's own registry, shared memory
 * and message queue. Where a test needs a state that the platform's calls do not offer, it makes
 * it with the Win32 API directly. The tests do not depend on each other.
 */
#include <gtest/gtest.h>

#include "platform/registry.h"
#include "platform/shared_memory.h"
#include "platform/win32/system.h"
#include "platform/window.h"
#include "tests/common/scratch_registry.h"

namespace reentrust::platform {
namespace {

TEST(Registry, GivesATextValueOfTheCurrentUser) {
  test::ScratchRegistry registry;
  EXPECT_EQ(ReadUserRegistry("\\Software\\Trade", "Switch"), std::nullopt);
  registry.Set("Software\\Trade", "Switch", "是 Yes");
  EXPECT_EQ(ReadUserRegistry("\\Software\\Trade", "Switch"), "是 Yes");

  const DWORD number = 1;
  // Overwrites the text under the same name, so the value exists and only its type can make the
  // read give nothing.
  ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Trade", L"Switch", REG_DWORD, &number, sizeof number), 0);
  EXPECT_EQ(ReadUserRegistry("\\Software\\Trade", "Switch"), std::nullopt);
}

TEST(SharedMemory, IsNotWrittenIntoSomebodyElsesBlock) {
  const SharedBlock first("ReentrustTestTaken", "theirs");
  EXPECT_THROW(SharedBlock("ReentrustTestTaken", "secret"), std::system_error);
  EXPECT_EQ(ReadSharedBlock("ReentrustTestTaken", 6), "theirs");
}

TEST(Window, HandleZeroNamesNone) {
  EXPECT_FALSE(Post(0, {2000}));
  EXPECT_EQ(Send(0, {2000}), 0);
  SetWindowEnabled(0, true);
  EXPECT_FALSE(WindowIsEnabled(0));
}

// Else a wait of the module on the host's thread would keep the host from ending.
TEST(Window, DispatchingLeavesAQuitForTheThreadsOwnLoop) {
  PostQuitMessage(7);
  DispatchMessages();
  MSG message{};
  // PeekMessageW does not wait, so a quit swallowed by the dispatch fails the test instead of
  // hanging it.
  ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(message.wParam, 7u);
}

}  // namespace
}  // namespace reentrust::platform
