// This program has a folder of its own, for the settings file beside it.
#include <thread>

#include "engine/settings.h"
#include "engine/state/session_watch.h"
#include "support/host_files.h"
#include "tests/harness/database_test.h"
#include "tests/harness/freezing_proxy.h"

namespace reentrust::test {
namespace {

using SettingsWatch = DatabaseTest;
RUN_ON_POSTGRES(SettingsWatch);

// The dialog reads the settings on the host's window thread, which then cannot take a text.
TEST_P(SettingsWatch, SeesTheWindowThreadKeptInACallOfTheSettings) {
  const ScopedFile settings(ServerInfoPath(), "[REENTRUST]\n");
  FreezingProxy proxy(database().connection_string());
  gConnectionString = proxy.connection_string();
  gTaskNo = 1;
  const TempFolder logs;
  TaskLog log(platform::PathToGbk(logs.path()));
  SessionWatch watch(log);

  proxy.Freeze();
  std::thread load(LoadConfig);
  EXPECT_TRUE(WaitUntil([&] { return watch.HostMayBeKept(); }));
  proxy.Thaw();
  load.join();
  EXPECT_FALSE(watch.HostMayBeKept());
  EXPECT_EQ(SettingsCall().number, 0u);
}

}  // namespace
}  // namespace reentrust::test
