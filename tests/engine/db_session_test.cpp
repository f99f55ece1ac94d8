#include "engine/settings.h"
#include "tests/engine/engine_test.h"

namespace reentrust::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

// More than one block of write-backs.
std::vector<Order> LargeBasket() {
  std::vector<Order> orders;
  for (std::int32_t serial_no = 1; serial_no <= 60; ++serial_no) orders.push_back(Stock(serial_no));
  return orders;
}

// Another program holds the lock on row 1.
class LockedRow : public EngineTest {
 protected:
  void Prepare() override {
    EngineTest::Prepare();
    db_.emplace(*task_, std::chrono::seconds(1));
    database().Add(LargeBasket());
    Read();
  }

  void Lock() { lock_.emplace(database(), "update treentrusts set l_trace_no = 1 where l_reentrust_serial_no = 1"); }

  void OnStatus(std::function<void()> action) {
    host_->intercept = [action](const platform::Message& message) -> std::optional<std::intptr_t> {
      if (message.id == WM_HOST_STATUS) action();
      return std::nullopt;
    };
  }

  std::optional<HeldLock> lock_;
};
RUN_ON_EVERY_DATABASE(LockedRow);

TEST_P(LockedRow, IsReportedAndWaitedForWithNothingGivenUp) {
  Lock();
  during_call_ = [&] { Lock(); };
  OnStatus([&] { lock_.reset(); });
  Pass();
  EXPECT_EQ(database().Text("select count(*) from treentrusts where c_reentrust_status = '5'"), "60");
  EXPECT_THAT(host_->statuses, AllOf(testing::SizeIs(testing::Ge(2)), Each(StartsWith("6 数据库语句执行超时："))));
  EXPECT_THAT(ErrorLog(), AllOf(HasSubstr("数据库语句执行超时："), Not(HasSubstr("[Unsettled]"))));
}

TEST_P(LockedRow, LeavesItsBasketWaitingWhenTheStopFindsItUnclaimed) {
  Lock();
  OnStatus([&] { task_->FStop = true; });
  Pass();
  EXPECT_EQ(database().Text("select distinct c_reentrust_status from treentrusts"), "6");
  EXPECT_THAT(Told(), IsEmpty());
  EXPECT_THAT(ErrorLog(), Not(HasSubstr("[Unsettled]")));
}

TEST_P(LockedRow, CostsTheStopOneTimeLimitAndTheOutcomesGoToTheErrorLog) {
  during_call_ = [&] {
    Lock();
    task_->FStop = true;
  };
  Pass();
  EXPECT_THAT(host_->statuses, ElementsAre(HasSubstr("执行超时"), HasSubstr("反填新下达委托序号到撤补表失败")));
  EXPECT_THAT(ErrorLog(), AllOf(HasSubstr("=1][c_reentrust_status=5][l_new_entrust_serial_no=901]"),
                                HasSubstr("=60][c_reentrust_status=5][l_new_entrust_serial_no=960]")));
}

using Stopping = EngineTest;
RUN_ON_POSTGRES(Stopping);

TEST_P(Stopping, AConnectionGetsOneMoreTryAndThenItsWorkGoesToTheErrorLog) {
  database().FailNext(1000, "treentrusts", "new.c_reentrust_status <> '7'", "08006");
  during_call_ = [&] { task_->FStop = true; };
  Process(LargeBasket());
  EXPECT_THAT(host_->statuses, ElementsAre("8 重连数据库成功！", HasSubstr("反填新下达委托序号到撤补表失败")));
  EXPECT_THAT(Told(), IsEmpty());
  EXPECT_THAT(ErrorLog(),
              AllOf(HasSubstr("[l_reentrust_serial_no=2][c_reentrust_status=5][l_new_entrust_serial_no=902]"),
                    HasSubstr("[l_reentrust_serial_no=60][c_reentrust_status=5]")));
}

TEST_P(Stopping, ADeadlockIsRepeatedButNotForEver) {
  database().FailNext(2, "treentrusts", "new.l_entrust_serial_no = 901", "40P01");
  database().FailNext(1000, "treentrusts", "new.l_entrust_serial_no = 960", "40P01");
  during_call_ = [&] { task_->FStop = true; };
  Process(LargeBasket());
  EXPECT_THAT(database().Outcomes(), AllOf(StartsWith("5:901 "), testing::EndsWith(" 7")));
  EXPECT_THAT(ErrorLog(), HasSubstr("[l_reentrust_serial_no=60][c_reentrust_status=5]"));
}

using Reconnect = EngineTest;
RUN_ON_SQLITE(Reconnect);

TEST_P(Reconnect, AThreadWhoseFirstConnectFailedConnectsLater) {
  const TempFolder folder;
  gConnectionString = "sqlite:" + platform::PathToGbk(folder / "late.db");
  DbSession db(*task_);
  host_->intercept = [&](const platform::Message&) -> std::optional<std::intptr_t> {
    SetFileContents(folder / "late.db", "");
    return std::nullopt;
  };
  EXPECT_EQ(db.Persist([&] { return db.connection().Query("select 1 from dual").RowCount(); }), 1u);
  EXPECT_THAT(host_->statuses,
              ElementsAre(StartsWith("6 数据连接失败！"), "6 数据连接失败，正在尝试重连！", "8 重连数据库成功！"));
}

}  // namespace
}  // namespace reentrust::test
