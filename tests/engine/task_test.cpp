/*
 * Drives TTranReentrustTask through its window messages and its thread entry Excute, with a fake
 * host that records statuses and a fake dialog that records how it was shown. The fixture tests
 * run on a working database; the last test builds its own host and task on a path that cannot be
 * opened. Excute is called directly, so a thread that failed to end would hang the test.
 */
#include "engine/task.h"

#include "engine/settings.h"
#include "tests/common/fake_host.h"
#include "tests/engine/failing_allocations.h"
#include "tests/harness/database_test.h"

namespace reentrust::test {
namespace {

using testing::ElementsAre;

struct FakeDialog final : SettingsDialog {
  // Keeps a reference, so the vector must outlive the task that owns the dialog.
  explicit FakeDialog(std::vector<std::string>& notes) : showings(notes) {}

  void ShowModal(WindowHandle parent) override {
    showings.push_back(parent == 0 ? "no parent" : platform::WindowIsEnabled(parent) ? "enabled" : "disabled");
  }

  std::vector<std::string>& showings;
};

class Task : public DatabaseTest {
 protected:
  // The connection string is set before the host and the task are built, and the task takes the
  // record of a host that already exists.
  void Prepare() override {
    gConnectionString = database().connection_string();
    host_.emplace(gConnectionString);
    task_.emplace(host_->record, 0, TuxedoClient{}, std::make_unique<FakeDialog>(showings_));
  }

  // Declared before the task, and so destroyed after it, because the dialog inside the task refers
  // to it.
  std::vector<std::string> showings_;
  std::optional<FakeHost> host_;
  std::optional<TTranReentrustTask> task_;
};
RUN_ON_SQLITE(Task);

TEST_P(Task, ShowsTheDialogFromItsOwnQueueWithTheParentDisabled) {
  EXPECT_EQ(platform::Send(task_->Handle(), {WM_TASK_CONFIG, 0, static_cast<std::intptr_t>(host_->handle())}), 1);
  EXPECT_EQ(platform::Send(task_->Handle(), {WM_TASK_CONFIG, TASK_CONFIG_NOW, 1}), 1);
  platform::DispatchMessages();
  EXPECT_THAT(showings_, ElementsAre("no parent", "disabled"));
  // The parent is disabled only while the dialog is up; left that way, the host's window would
  // take no more input.
  EXPECT_TRUE(platform::WindowIsEnabled(host_->handle()));
  EXPECT_EQ(platform::Send(task_->Handle(), {WM_TASK_STOP}), 10);
}

TEST_P(Task, WithoutAMessageCentreAddressEveryThreadEnds) {
  // The block is found by the host's handle and must live until both Excute calls have returned.
  const platform::SharedBlock address(StrCat(HOST_MC_ADDRESS_BLOCK, host_->handle()), "none");
  host_->intercept = [](const platform::Message& message) -> std::optional<std::intptr_t> {
    return message.id == WM_HOST_THREADCOUNT && message.wparam == 42 ? std::optional(7) : std::nullopt;
  };
  task_->Excute(1);
  task_->Excute(2);
  EXPECT_THAT(host_->statuses,
              ElementsAre("5 线程[1]，初始化消息订阅线程开始运行。", "6 消息服务地址[none]配置有误，请检查。",
                          "5 线程[1]，初始化消息订阅线程结束运行。"));
}

// Without its database thread 1 fails; then memory may run out for a while, from the status text that it ends with.
// The thread returns all the same, and the host hears of the error, or that memory ran out.
TEST(TaskWithoutItsDatabase, FailsAndSaysWhatMemoryLeavesItToSay) {
  gConnectionString = "sqlite:/nonexistent/x.db";
  for (const auto& [failures, told] :
       {std::pair{0, "6 转换机运行出错，出错信息：unable to open database file"}, {20, "6 [SessionWatch]内存不足"}}) {
    FakeHost host(gConnectionString);
    host.intercept = [&](const platform::Message& message) -> std::optional<std::intptr_t> {
      if (message.id == WM_HOST_THREADCOUNT) return 7;
      if (message.id != WM_HOST_STATUS) return std::nullopt;
      const auto& status = *reinterpret_cast<const THostStatusBlock*>(message.wparam);
      // The text is recorded before allocations start to fail, since recording it needs memory
      // itself.
      host.statuses.push_back(StrCat(status.Kind, ' ', status.Text));
      if (host.statuses.back() == "5 线程[1]，初始化消息订阅线程结束运行。") FailNextAllocations(failures);
      return 0;
    };
    std::vector<std::string> showings;
    TTranReentrustTask task(host.record, 0, TuxedoClient{}, std::make_unique<FakeDialog>(showings));
    task.Excute(1);
    // Ends any failures not yet used up, which would otherwise strike the test's own allocations
    // below.
    FailNextAllocations(0);
    EXPECT_TRUE(WaitUntil([&] {
      return std::ranges::any_of(host.statuses, [&](const std::string& status) { return status.starts_with(told); });
    })) << failures;
  }
}

}  // namespace
}  // namespace reentrust::test
