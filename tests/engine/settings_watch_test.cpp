// This program has a folder of its own, for the settings file beside it.
#include <thread>

#include "engine/settings.h"
#include "support/host_files.h"
#include "tests/harness/database_test.h"
#include "tests/harness/freezing_proxy.h"

namespace reentrust::test {
namespace {

using SettingsWatch = DatabaseTest;
RUN_ON_POSTGRES(SettingsWatch);

// The dialog reads the settings on the host's window thread: the watch sees its call for as long as it waits.
TEST_P(SettingsWatch, SeesACallOfTheSettingsThatWaits) {
  const ScopedFile settings(ServerInfoPath(), "[REENTRUST]\n");
  FreezingProxy proxy(database().connection_string());
  gConnectionString = proxy.connection_string();
  gTaskNo = 1;

  proxy.Freeze();
  std::thread load(LoadConfig);
  EXPECT_TRUE(WaitUntil([] { return SettingsCall().waited > std::chrono::seconds(1); }));
  proxy.Thaw();
  load.join();
  EXPECT_EQ(SettingsCall().number, 0u);
}

}  // namespace
}  // namespace reentrust::test
