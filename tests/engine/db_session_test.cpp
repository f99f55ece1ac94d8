#include <atomic>
#include <map>
#include <thread>

#include "engine/roles/session_watchdog.h"
#include "engine/settings.h"
#include "tests/engine/engine_test.h"
#include "tests/harness/freezing_proxy.h"
#include "tests/harness/host_process.h"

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

// The reply to the large basket, which refuses every `nth` order with `code` and places the others.
CallResult RefusingEvery(std::int32_t nth, std::int32_t code) {
  std::string entries = "<EntrustCount>60</EntrustCount>";
  for (std::int32_t order = 1; order <= 60; ++order) {
    const bool refused = order % nth == 0;
    StrAppend(entries, "<EntrustMsg", order - 1, ">0|0|", refused ? 0 : 900 + order, "|0||", refused ? code : 0,
              "|entry|", order, "</EntrustMsg", order - 1, ">");
  }
  return Accepted(entries);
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

// Another task claims row 1 while this one waits for its lock, long enough for the claim's lines.
TEST_P(LockedRow, ThatAnotherTaskClaimedGetsALineThatItIsNotOurs) {
  lock_.emplace(database(), "update treentrusts set c_reentrust_status = '7' where l_reentrust_serial_no = 1");
  OnStatus([&] {
    task_->sessions.Round();
    if (lock_ && Contains(ErrorLogSoFar(), "[l_reentrust_serial_no=1][c_reentrust_status=6]")) {
      lock_->Commit();
      lock_.reset();
    }
  });
  Pass();
  EXPECT_EQ(database().Text("select count(*) from treentrusts where c_reentrust_status = '5'"), "59");
  EXPECT_THAT(calls_, ElementsAre(Not(HasSubstr("svc_mlt_entr 1,"))));
  const std::string log = ErrorLog();
  const std::size_t last = log.rfind("[l_reentrust_serial_no=1][");
  ASSERT_NE(last, log.npos);
  EXPECT_THAT(log.substr(log.rfind("[Unsettled]", last)),
              StartsWith("[Unsettled]撤补状态已被其他任务更新，本任务未发送"));
}

// The basket's call fails, yet its reply proves all but the last order placed. Their write-back waits for a lock for
// several time limits. The last order's clock runs from its refusal, so it is on record once it is back in the work
// list.
TEST_P(LockedRow, PutsARetryOnRecordByTheTimeSinceItsRefusal) {
  gReentrustSetting.iCallSvcFailCount = 3;
  CallResult reply = RefusingEvery(60, 100003);
  reply.code = 1;
  replies_.push_back(reply);
  during_call_ = [&] { Lock(); };
  int statuses = 0;
  OnStatus([&] {
    if (++statuses == 8) lock_.reset();  // two for the refusal and the failed call, then time-outs of 1 s each
  });
  Pass();
  ASSERT_EQ(task_->WaitingOrders(), 1u);
  task_->sessions.Round();
  EXPECT_THAT(ErrorLog(),
              HasSubstr("[Unsettled]委托已发送但失败，等待重新发送：entry，撤补表尚未更新，线程恢复后仍可能更新，"
                        "请人工核对。[l_reentrust_serial_no=60][c_reentrust_status=4]"));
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

using Deadlock = EngineTest;
RUN_ON_POSTGRES(Deadlock);

// Only the deadlocks count towards the refusal, not the repeats for other reasons.
TEST_P(Deadlock, ThatFollowsATimeOutIsRepeatedAsOftenAsAny) {
  int attempts = 0;
  EXPECT_EQ(db_->Persist([&] {
    if (++attempts == 1) throw db::TimedOut("timed out");
    if (attempts <= 21) throw db::Deadlock("deadlock");
    return attempts;
  }),
            22);
}

TEST_P(Deadlock, ThatIsLostEveryTimeCountsAsARefusal) {
  database().FailNext(1'000'000, "treentrusts", "new.l_entrust_serial_no = 960", "40P01");
  Process(LargeBasket());
  EXPECT_EQ(database().Text("select l_reentrust_serial_no from treentrusts where c_reentrust_status <> '5'"), "60");
  EXPECT_THAT(host_->statuses, ElementsAre(HasSubstr("反填新下达委托序号到撤补表失败")));
  EXPECT_THAT(ErrorLog(),
              AllOf(HasSubstr("数据库死锁，语句重复20次仍未生效"),
                    HasSubstr("[l_reentrust_serial_no=60][c_reentrust_status=5][l_new_entrust_serial_no=960]")));
}

// A pass on a thread of its own, while this one plays the host and looks on. Statements get 1 s.
class BackgroundPass : public EngineTest {
 protected:
  void Prepare() override {
    EngineTest::Prepare();
    db_.emplace(*task_, std::chrono::seconds(1));
  }

  void TearDown() override {
    if (pass_.joinable()) pass_.join();
    EngineTest::TearDown();
  }

  void Load(const std::vector<Order>& orders) {
    database().Add(orders);
    Read();
  }

  void PassOnAnotherThread() {
    pass_ = std::thread([this] {
      Pass();
      passed_ = true;
    });
  }

  // The pass may still tell the host, whose messages this thread serves.
  void FinishPass() {
    EXPECT_TRUE(WaitUntil([&] { return passed_.load(); }));
    pass_.join();
  }

  // The error log, once it holds `text` `times` times.
  std::string WaitForLines(std::string_view text, std::size_t times) {
    std::string log;
    EXPECT_TRUE(WaitUntil([&] {
      log = ErrorLogSoFar();
      return CountOccurrences(log, text) >= times;
    }));
    return log;
  }

  std::thread pass_;
  std::atomic<bool> passed_ = false;
};

using KeptThread = BackgroundPass;
RUN_ON_POSTGRES(KeptThread);

// The host does not take the text of the first refusal for a while. Every outcome of the reply is on record meanwhile,
// the orders placed after it with their numbers.
TEST_P(KeptThread, ByTheHostHasEveryOutcomeOfItsReplyOnRecord) {
  Load(LargeBasket());
  replies_.push_back(RefusingEvery(13, 100003));
  std::optional<SessionWatchdog> watchdog(std::in_place, *task_,
                                          SessionWatchdog::Timing{.round = std::chrono::milliseconds(50)});
  bool kept = false;
  host_->intercept = [&](const platform::Message& message) -> std::optional<std::intptr_t> {
    if (message.id == WM_HOST_STATUS && !std::exchange(kept, true)) WaitForLines("[Unsettled]", 60);
    return std::nullopt;
  };
  PassOnAnotherThread();
  FinishPass();
  EXPECT_EQ(database().Text("select count(*) from treentrusts where c_reentrust_status = '5'"), "56");
  watchdog.reset();  // before the log that it uses
  const std::string log = ErrorLog();
  EXPECT_EQ(CountOccurrences(log, "[Unsettled]委托已下达，撤补表尚未更新"), 56u);
  EXPECT_THAT(log, HasSubstr("[l_reentrust_serial_no=14][c_reentrust_status=5][l_new_entrust_serial_no=914]"));
  EXPECT_EQ(CountOccurrences(log, "[Unsettled]补单失败：entry，撤补表尚未更新"), 4u);
  EXPECT_EQ(CountOccurrences(log, "[Unsettled]"), 60u);
}

// Each write-back runs out of its 1 s, and is repeated. No call outlasts its limit, yet what the thread holds goes on
// record once it has been held longer than that.
TEST_P(KeptThread, ByRepeatedTimeOutsHasWhatItHoldsOnRecord) {
  Load(LargeBasket());
  std::optional<HeldLock> lock;
  during_call_ = [&] {
    lock.emplace(database(), "update treentrusts set l_trace_no = 1 where l_reentrust_serial_no = 1");
  };
  std::optional<SessionWatchdog> watchdog(std::in_place, *task_,
                                          SessionWatchdog::Timing{.round = std::chrono::milliseconds(50)});
  int time_outs = 0;
  host_->intercept = [&](const platform::Message& message) -> std::optional<std::intptr_t> {
    if (message.id != WM_HOST_STATUS) return std::nullopt;
    if (CountOccurrences(ErrorLogSoFar(), "[Unsettled]") >= 60 || ++time_outs == 20) lock.reset();
    return std::nullopt;
  };
  PassOnAnotherThread();
  FinishPass();
  EXPECT_EQ(database().Text("select count(*) from treentrusts where c_reentrust_status = '5'"), "60");
  EXPECT_LT(time_outs, 20);
  watchdog.reset();  // before the log that it uses
  const std::string log = ErrorLog();
  EXPECT_EQ(CountOccurrences(log, "[Unsettled]委托已下达，撤补表尚未更新"), 60u);
  EXPECT_THAT(log, HasSubstr("[l_reentrust_serial_no=60][c_reentrust_status=5][l_new_entrust_serial_no=960]"));
  EXPECT_THAT(log, Not(HasSubstr("数据库语句已等待")));
}

// The server's processes stand still while the task works: its statement limit never fires.
class SilentServer : public BackgroundPass {
 protected:
  void Prepare() override {
    BackgroundPass::Prepare();
    proxy_.emplace(database().connection_string());
    gConnectionString = proxy_->connection_string();
    db_.emplace(*task_, std::chrono::seconds(1));
  }

  void TearDown() override {
    if (proxy_) proxy_->Thaw();
    BackgroundPass::TearDown();
  }

  using BackgroundPass::PassOnAnotherThread;

  // Freezes the server when the basket is sent, and stops the task too if `stop`.
  void PassOnAnotherThread(bool stop) {
    during_call_ = [this, stop] {
      proxy_->Freeze();
      if (stop) task_->RequestStop();
    };
    PassOnAnotherThread();
  }

  // Until the watch has reported the statement that waits.
  [[nodiscard]] bool WaitForReport() {
    return WaitUntil([&] {
      task_->sessions.Round();
      SendTextsForHost(*task_);
      return std::ranges::any_of(host_->statuses, [](const std::string& status) {
        return status.find("[DbSession]数据库语句已等待") != status.npos;
      });
    });
  }

  // Runs a pass that freezes the server as the statement that holds `text` is sent. Returns the error log once the
  // statement is reported, and its thread's `lines` are there.
  std::string FreezeAtAndReport(const std::string& text, std::size_t lines) {
    proxy_->FreezeAt(text);
    PassOnAnotherThread();
    EXPECT_TRUE(WaitForReport());
    return WaitForLines("[Unsettled]", lines);
  }

  // The claim waits at `claim`, and gives its rows back by `give_back`: a statement, or the undoing of its own.
  void ExpectAClaimThatComesBackAfterTheStopToSendNothing(const std::vector<Order>& orders, const std::string& claim,
                                                          const std::string& give_back = "c_reentrust_status ='6'") {
    Load(orders);
    const std::string reported = FreezeAtAndReport(claim, orders.size());
    EXPECT_EQ(CountOccurrences(reported, "[Unsettled]更新撤补状态未获应答，委托未发送"), orders.size());
    EXPECT_THAT(reported, HasSubstr(StrCat("[l_reentrust_serial_no=", orders.size(), "][c_reentrust_status=6]")));
    task_->RequestStop();
    // The give-back reaches the server only once the rows' lines say so, for another task may claim and send them next.
    proxy_->FreezeAt(give_back);
    proxy_->Thaw();
    ASSERT_TRUE(WaitUntil([&] { return proxy_->frozen(); }));
    EXPECT_EQ(CountOccurrences(ErrorLogSoFar(), "[Unsettled]任务停止，委托未发送，撤补状态改回6"), orders.size());
    ThawAndFinish();
    EXPECT_THAT(calls_, IsEmpty());
    EXPECT_EQ(database().Text("select distinct c_reentrust_status from treentrusts"), "6");
    EXPECT_THAT(Told(), IsEmpty());
  }

  void ThawAndFinish() {
    proxy_->Thaw();
    FinishPass();
  }

  std::optional<FreezingProxy> proxy_;
};
RUN_ON_POSTGRES(SilentServer);

TEST_P(SilentServer, IsReportedOnceWithWhatItsThreadHoldsAndAllGoesOnWhenItAnswersAgain) {
  Load(LargeBasket());
  PassOnAnotherThread(false);
  ASSERT_TRUE(WaitForReport());
  task_->sessions.Round();
  SendTextsForHost(*task_);
  EXPECT_THAT(host_->statuses,
              ElementsAre(AllOf(StartsWith("6 [DbSession]数据库语句已等待"), HasSubstr("所持委托60条已记入错误日志"))));
  const std::string reported = WaitForLines("[Unsettled]", 60);
  ThawAndFinish();
  EXPECT_EQ(database().Text("select count(*) from treentrusts where c_reentrust_status = '5'"), "60");
  EXPECT_THAT(calls_, testing::SizeIs(1));
  EXPECT_THAT(reported, HasSubstr("[Unsettled]委托已下达，撤补表尚未更新，线程恢复后仍可能更新，请人工核对。"
                                  "[l_reentrust_serial_no=60][c_reentrust_status=5][l_new_entrust_serial_no=960]"));
  EXPECT_EQ(CountOccurrences(ErrorLog(), "[Unsettled]"), 60u);
}

// Every tenth order is refused, and the server stands still as the first refusal is written.
TEST_P(SilentServer, PutsTheOrdersThatAMixedReplyPlacedOnRecordBeforeTheRefusalsAreWritten) {
  Load(LargeBasket());
  replies_.push_back(RefusingEvery(10, kRiskControl));
  const std::string reported = FreezeAtAndReport("c_reentrust_status = '4'", 60);
  EXPECT_EQ(CountOccurrences(reported, "[Unsettled]委托已下达，撤补表尚未更新"), 54u);
  EXPECT_THAT(reported, HasSubstr("[l_reentrust_serial_no=59][c_reentrust_status=5][l_new_entrust_serial_no=959]"));
  EXPECT_EQ(CountOccurrences(reported, "[Unsettled]补单失败：entry，撤补表尚未更新"), 6u);
  EXPECT_THAT(reported, HasSubstr("[l_reentrust_serial_no=10][c_reentrust_status=4]"));
  ThawAndFinish();
  EXPECT_EQ(database().Text("select count(*) from treentrusts where c_reentrust_status = '5'"), "54");
  EXPECT_EQ(database().Text("select count(*) from treentrusts where c_reentrust_status = '4'"), "6");
}

// The claim is held back until after the stop: the rows are said not to be sent, and none is.
TEST_P(SilentServer, ABasketClaimThatComesBackAfterTheStopSendsNothingAndGivesItsRowsBack) {
  ExpectAClaimThatComesBackAfterTheStopToSendNothing(LargeBasket(), "COMMIT");
}

TEST_P(SilentServer, ABasketClaimThatTheStopOvertakesBeforeItsCommitIsUndone) {
  ExpectAClaimThatComesBackAfterTheStopToSendNothing(LargeBasket(), "c_reentrust_status = '6'", "ROLLBACK");
}

TEST_P(SilentServer, ASingleClaimThatComesBackAfterTheStopSendsNothingAndGivesItsRowBack) {
  ExpectAClaimThatComesBackAfterTheStopToSendNothing({StockOption(1)}, "c_reentrust_status = '6'");
}

TEST_P(SilentServer, AnArbitrageClaimThatComesBackAfterTheStopSendsNothingAndGivesItsRowBack) {
  ExpectAClaimThatComesBackAfterTheStopToSendNothing({Arbitrage(1)}, "c_reentrust_status = '6'");
}

// The claim comes back after the stop, and the answer to its give-back is lost: by then the row may be another
// task's, so it is left as it is, with a line that this task sent nothing.
TEST_P(SilentServer, AGiveBackWhoseAnswerIsLostIsNotRepeated) {
  database().CutOnce("treentrusts", "new.c_reentrust_status = '6'", TestDatabase::Moment::kInCommit);
  Load({StockOption(1)});
  FreezeAtAndReport("c_reentrust_status = '6'", 1);
  task_->RequestStop();
  ThawAndFinish();
  EXPECT_THAT(calls_, IsEmpty());
  EXPECT_EQ(database().Outcomes(), "7");
  EXPECT_THAT(ErrorLog(),
              HasSubstr("[Unsettled]任务停止，委托未发送，撤补状态改回6时数据库连接断开，可能已由其他任务认领"
                        "，请人工核对。[l_reentrust_serial_no=1]"));
}

TEST_P(SilentServer, AtTheStopTheOutcomesInHandGoToTheErrorLogWhileTheThreadWaits) {
  Load(LargeBasket());
  PassOnAnotherThread(true);
  ASSERT_TRUE(WaitUntil([&] { return proxy_->frozen(); }));
  GiveUpAtTheStop();
  EXPECT_TRUE(WaitUntil([&] {
    const std::string log = ErrorLogSoFar();
    return log.find("=1][c_reentrust_status=5][l_new_entrust_serial_no=901]") != log.npos &&
           log.find("=60][c_reentrust_status=5][l_new_entrust_serial_no=960]") != log.npos;
  }));
  ThawAndFinish();
  EXPECT_EQ(database().Text("select count(*) from treentrusts where c_reentrust_status = '5'"), "60");
}

// A pass of a basket whose reply places most orders, refuses some and leaves others out, a single order and an
// arbitrage order, numbered from `first`.
struct MixedPass {
  explicit MixedPass(std::int32_t first) {
    reply = "<EntrustCount>60</EntrustCount>";
    for (std::int32_t position = 1; position <= 60; ++position) {
      const std::int32_t serial_no = first + position - 1;
      orders.push_back(Stock(serial_no));
      const bool refused = position % 10 == 0;
      if (!refused && position % 7 == 0) continue;  // not mentioned
      if (!refused) placed[serial_no] = 10000 + serial_no;
      StrAppend(reply, "<EntrustMsg", position - 1, ">0|0|", refused ? 0 : 10000 + serial_no, "|0||",
                refused ? kRiskControl : 0, "|entry|", position, "</EntrustMsg", position - 1, ">");
    }
    for (const Order& order : {Margin(first + 60), Arbitrage(first + 61)}) {
      orders.push_back(order);
      placed[order.serial_no] = 900 + order.serial_no;
    }
  }

  std::vector<Order> orders;
  std::string reply;                            // of the basket; the other two are placed as 900 plus their numbers
  std::map<std::int32_t, std::int32_t> placed;  // the new serial number of each order that a reply places
};

class FrozenAtEachStatement : public SilentServer {
 protected:
  // Whether every row numbered from `first` that is left '7' has its line: one that a reply placed with its number,
  // unless it was never sent.
  bool LeftClaimedOnRecord(const MixedPass& pass, std::int32_t first) {
    const db::ResultSet rows = database().Query(StrCat(
        "select l_reentrust_serial_no from treentrusts where c_reentrust_status = '7' and l_reentrust_serial_no >= ",
        first));
    const std::string log = ErrorLogSoFar();
    for (std::size_t i = 0; i < rows.RowCount(); ++i) {
      const std::int32_t serial_no = rows.At(i, 0).AsInteger();
      const std::string line = StrCat("[l_reentrust_serial_no=", serial_no, "][c_reentrust_status=");
      const auto number = pass.placed.find(serial_no);
      if (number == pass.placed.end()
              ? !Contains(log, line)
              : !Contains(log, StrCat(line, "5][l_new_entrust_serial_no=", number->second, "]")) &&
                    !Contains(log, StrCat(line, "6]"))) {
        return false;
      }
    }
    return true;
  }

  // How often each order was sent.
  std::map<std::int32_t, int> Sent() const {
    std::map<std::int32_t, int> sent;
    for (const std::string& call : calls_) {
      const std::string list = call.substr(call.find(' ') + 1);
      for (const std::string_view order : Split(list, ',')) ++sent[*ParseInt32(order)];
    }
    return sent;
  }
};
RUN_ON_POSTGRES(FrozenAtEachStatement);

// The server stands still at each statement of the pass in turn, and the stop gives up at once. Whatever was placed
// ends in the table or in the error log, every row that stays '7' has its line, and nothing is sent twice.
TEST_P(FrozenAtEachStatement, NoOutcomeIsLostAtTheStop) {
  for (int passing = 0;; ++passing) {
    SCOPED_TRACE(StrCat("frozen after ", passing, " statements"));
    const std::int32_t first = 100 * passing + 1;
    const MixedPass pass(first);
    db_.emplace(*task_, std::chrono::seconds(1));  // one that the last stop did not give up
    calls_.clear();
    replies_ = {Accepted(pass.reply)};
    Load(pass.orders);
    proxy_->FreezeAt("treentrusts", passing);
    passed_ = false;
    PassOnAnotherThread();
    ASSERT_TRUE(WaitUntil([&] { return proxy_->frozen() || passed_; }));
    const bool froze = proxy_->frozen();
    GiveUpAtTheStop();
    // Should the server never answer again.
    EXPECT_TRUE(WaitUntil([&] { return LeftClaimedOnRecord(pass, first); }, std::chrono::seconds(5)))
        << database().Outcomes();

    // When it does, nothing sent is waiting again.
    ThawAndFinish();
    const std::map<std::int32_t, int> sent = Sent();
    EXPECT_THAT(sent, testing::Each(testing::Pair(testing::_, 1)));
    for (const auto& [serial_no, times] : sent) {
      const std::string status =
          StrCat("select c_reentrust_status from treentrusts where l_reentrust_serial_no = ", serial_no);
      EXPECT_NE(database().Text(status), "6");
    }
    task_->ClearStop();
    database().Execute("update treentrusts set c_reentrust_status = '4' where c_reentrust_status = '6'");
    if (!froze) break;
  }
}

using StopWatch = EngineTest;
RUN_ON_SQLITE(StopWatch);

TEST_P(StopWatch, PutsTheClaimedRowsThatWaitForARetryOnRecordWhenItGivesUp) {
  database().Add({Stock(1), Stock(2)});
  Read();
  task_->FReEntrustOrderList.front()->claimed = true;
  GiveUpAtTheStop();
  EXPECT_THAT(task_->FReEntrustOrderList, IsEmpty());
  const std::string log = ErrorLog();
  EXPECT_THAT(log, HasSubstr("[Unsettled]反填撤补表失败，请人工核对。[l_reentrust_serial_no=1][c_reentrust_status=4]"));
  EXPECT_THAT(log, Not(HasSubstr("[l_reentrust_serial_no=2]")));
}

// The service answers only after the stop has given up: what was sent, then what was placed, each goes on record once,
// and so does the table's refusal of the outcome.
TEST_P(StopWatch, PutsACallInProgressOnRecordAndThenWhatItPlaced) {
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "refused" : "taken");
    const std::int32_t serial_no = refused ? 2 : 1;
    if (refused) database().Refuse("treentrusts", "new.c_reentrust_status = '5'");
    during_call_ = [&] { GiveUpAtTheStop(); };
    db_.emplace(*task_);  // one that the last stop did not give up
    Process({Stock(serial_no)});
    task_->ClearStop();
    EXPECT_EQ(
        database().Text(StrCat("select c_reentrust_status from treentrusts where l_reentrust_serial_no = ", serial_no)),
        refused ? "7" : "5");
  }
  const std::string log = ErrorLog();
  for (const std::int32_t serial_no : {1, 2}) {
    const std::string row = StrCat("[l_reentrust_serial_no=", serial_no, "][c_reentrust_status=");
    EXPECT_THAT(log,
                HasSubstr(StrCat("[Unsettled]委托已发送，尚未应答，委托结果未知，撤补表尚未更新，线程恢复后仍可能更新，"
                                 "请人工核对。",
                                 row, "7]")));
    EXPECT_THAT(log, HasSubstr(StrCat("[Unsettled]委托已下达，撤补表尚未更新，线程恢复后仍可能更新，请人工核对。", row,
                                      "5][l_new_entrust_serial_no=", 900 + serial_no, "]")));
  }
  EXPECT_THAT(log, HasSubstr("[Unsettled]反填撤补表失败，请人工核对。[l_reentrust_serial_no=2][c_reentrust_status=5]"));
  EXPECT_EQ(CountOccurrences(log, "[Unsettled]"), 5u);
}

// As when the host runs the task again after a stop that gave up.
TEST_P(StopWatch, ASessionThatBeginsAfterTheGiveUpIsNotGivenUp) {
  database().Add({Stock(1)});
  Read();
  task_->sessions.GiveUp();
  DbSession next_run(*task_);
  next_run.Hold(*task_->FReEntrustOrderList.front(), Progress::kNotSent);
  next_run.Settle(*task_->FReEntrustOrderList.front());
  EXPECT_THAT(ErrorLog(), Not(HasSubstr("[Unsettled]")));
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
