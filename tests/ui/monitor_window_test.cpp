/*
 * Posts counts to a monitor window as window messages and reads the totals back as cell text. Post
 * hands over a heap copy, and Row dispatches waiting messages before it reads, so a row shows what
 * was posted ahead of it. One test posts from a second thread while the test's own thread polls.
 */
#include <QTableView>
#include <limits>
#include <thread>

#include "engine/model/monitor_message.h"
#include "platform/window.h"
#include "support/text.h"
#include "tests/common/fixtures.h"
#include "tests/ui/ui_test.h"
#include "ui/rules/views.h"

namespace reentrust {
namespace {

class MonitorWindowTest : public test::UiTest {
 protected:
  void Post(const TMonitroMessage& counts) {
    // The pointer travels as an integer and nothing here deletes it: the receiving side owns the
    // copy.
    const auto owned = reinterpret_cast<std::uintptr_t>(new TMonitroMessage(counts));
    ASSERT_TRUE(platform::Post(monitor_->Handle(), {WM_MONITOR_MESSAGE, owned}));
  }

  std::string Row(int row) {
    platform::DispatchMessages();
    std::string text = monitor_->Cell(0, row);
    for (int column = 1; column < 5; ++column) StrAppend(text, ' ', monitor_->Cell(column, row));
    return text;
  }

  std::unique_ptr<MonitorWindow> monitor_ = MakeMonitorWindow();
};

TEST_F(MonitorWindowTest, CountsEachMessageInItsFamilyWithSuccessesBeforeFailures) {
  EXPECT_EQ(Row(0), "调用服务列表 收到消息条数 数据查询条数 处理成功条数 处理失败条数");
  Post({1, "svc_cmmtftr_ent", 1, 2, 3, 4});
  Post({3, "", 10});
  Post({2, "svc_single_entr", 100});
  Post({0, "svc_mlt_entr", 1000});
  Post({0, "SVC_MLT_ENTR", 10000});
  Post({2, "", 5, std::numeric_limits<std::int32_t>::max()});
  Post({0, "svc_cmmtftr_ent", -2, 1});
  // 1 + 10 + 100 + 1000: ids 1 and 3 count here, as do two names even under id 2 or 0. The capital
  // spelling's 10000 counts nowhere.
  EXPECT_EQ(Row(1), "篮子委托服务 1111 2 4 3");
  // 5 - 2 = 3, while 2147483647 + 1 wraps to the lowest value.
  EXPECT_EQ(Row(2), "套利委托服务 3 -2147483648 0 0");
  EXPECT_EQ(monitor_->Cell(5, 1) + monitor_->Cell(1, 3) + monitor_->Cell(-1, 0), "");
}

TEST_F(MonitorWindowTest, ShowsABurstFromAnotherThread) {
  EXPECT_FALSE(monitor_->IsVisible());
  monitor_->Show();
  Settle();
  std::jthread worker([this] {
    for (int i = 0; i < 200000; ++i) Post({kBasketSvcId, "", 0, 1});
  });
  ASSERT_TRUE(test::WaitUntil([this] { return monitor_->Cell(2, 1) == "200000"; }));
  Settle();
  const auto* table = qobject_cast<QTableView*>(QApplication::activeWindow());
  ASSERT_TRUE(table);
  EXPECT_EQ(ToGbk(table->model()->index(0, 2).data().toString()), "200000");
}

// The leak check of a sanitized build is what can fail here.
TEST_F(MonitorWindowTest, FreesTheMessagesThatWaitWhenItGoes) {
  const WindowHandle handle = monitor_->Handle();
  Post({kBasketSvcId, "svc_mlt_entr", 1});
  monitor_.reset();
  EXPECT_FALSE(platform::WindowExists(handle));
}

}  // namespace
}  // namespace reentrust
