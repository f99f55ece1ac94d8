#include "engine/roles/passes.h"
#include "engine/roles/session_watchdog.h"
#include "engine/settings.h"
#include "tests/engine/engine_test.h"
#include "tests/engine/failing_allocations.h"
#include "tests/harness/host_process.h"

namespace reentrust::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Retry : public EngineTest {
 protected:
  // A lone order whose call failed, claimed and back in the work list, on a session whose statements get 1 s.
  void LeaveAFailedRowWaiting() {
    gReentrustSetting.iCallSvcFailCount = 3;
    db_.emplace(*task_, std::chrono::seconds(1));
    replies_ = {{1, "down"}};
    Process({Stock(1)});
    ASSERT_EQ(task_->WaitingOrders(), 1u);
  }
};
RUN_ON_SQLITE(Retry);

TEST_P(Retry, ARowThatIsNotDueHoldsTheWorkListButNotTheArbitrageQueue) {
  database().Add({Stock(1), Stock(2), Arbitrage(3), Arbitrage(4)});
  Read();
  const auto back_off = [](TEntrustData& row) {
    row.l_deal_count = 1000;
    row.l_last_call_time = platform::TickCount() - 1;
  };
  back_off(*task_->FReEntrustOrderList.front());
  Row combination = task_->PopCombination();
  back_off(*combination);
  task_->FCmmtftrEntrustQueue.Push(std::move(combination));

  RunOrderPass(*worker_);
  RunArbitragePass(*worker_);
  EXPECT_THAT(calls_, ElementsAre("svc_cmmtftr_ent 4"));
  EXPECT_EQ(task_->WaitingOrders() + task_->FCmmtftrEntrustQueue.Count(), 3u);
}

TEST_P(Retry, AnErrorInAPassLosesNoRow) {
  gReentrustSetting.iCallSvcFailCount = 3;
  replies_ = {{1, "down"}, {1, "down"}};
  Process({Stock(1), HongKong(2)});
  database().Add({Future(3), Future(4)});
  Read();
  during_call_ = [] { throw std::runtime_error("out of memory"); };
  Pass();
  EXPECT_THAT(host_->statuses, testing::Contains("6 补单委托数据处理线程[4]出错：out of memory"));

  // The call of row 1 may have placed it. Row 2 was claimed and not sent; the others were not claimed.
  during_call_ = nullptr;
  calls_.clear();
  Read();
  Pass();
  EXPECT_THAT(calls_, ElementsAre("svc_mlt_entr 3,4", "svc_hkbsk_entr 2"));
  EXPECT_EQ(database().Outcomes(), "7 5:902 5:903 5:904");
  EXPECT_THAT(ErrorLog(), HasSubstr("请人工核对。[l_reentrust_serial_no=1]"));
}

// A basket and an arbitrage order whose calls failed wait long enough to be on record. Each retry leaves only once the
// line that says that its rows are sent is on the disk, so that a kill just after the send leaves no older line last.
TEST_P(Retry, ARowOnRecordIsSentOnlyOnceTheDiskHasItsLineThatSaysSo) {
  gReentrustSetting.iCallSvcFailCount = 3;
  db_.emplace(*task_, std::chrono::seconds(1));
  replies_ = {{1, "down"}, {1, "down"}};
  Process({Stock(1), Stock(2), Arbitrage(3)});
  ASSERT_EQ(calls_.size(), 2u);
  ASSERT_TRUE(WaitUntil([&] {
    task_->sessions.Round();
    return CountOccurrences(ErrorLogSoFar(), "[Unsettled]委托已发送但失败") == 3;
  }));
  std::vector<std::size_t> sent_lines_at_call;
  during_call_ = [&] {
    sent_lines_at_call.push_back(CountOccurrences(ErrorLogSoFar(), "[Unsettled]委托已发送，尚未应答"));
  };
  Pass();
  EXPECT_THAT(calls_, ElementsAre("svc_mlt_entr 1,2", "svc_cmmtftr_ent 3", "svc_mlt_entr 1,2", "svc_cmmtftr_ent 3"));
  EXPECT_THAT(sent_lines_at_call, ElementsAre(2u, 3u));
  EXPECT_EQ(database().Outcomes(), "5:901 5:902 5:903");
}

// What fails before the request reaches the service-call library sends nothing: the row is not of unknown outcome, and
// goes to the retry rule as any row not sent does.
TEST_P(Retry, WhatFailsBeforeTheLibrarySendsNothing) {
  gReentrustSetting.iCallSvcFailCount = 2;
  during_call_ = [] { throw NotSent("thread cannot be made"); };
  Process({Stock(1), Stock(2), Arbitrage(3)});
  EXPECT_EQ(task_->WaitingOrders() + task_->FCmmtftrEntrustQueue.Count(), 3u);
  EXPECT_THAT(host_->statuses,
              testing::Contains(HasSubstr("调用服务[svc_mlt_entr]前出错，委托未发送：thread cannot be made")));

  during_call_ = nullptr;
  Pass();
  EXPECT_EQ(database().Outcomes(), "5:901 5:902 5:903");
  EXPECT_THAT(ErrorLog(), testing::Not(HasSubstr("委托结果未知")));
}

// Memory that runs out anywhere on the way back from a request that was not sent leaves its rows to the retry rule.
TEST_P(Retry, RowsNotSentGoToTheRetryRuleWhereverMemoryRunsOut) {
  gReentrustSetting.iCallSvcFailCount = 100;
  constexpr int kAllocations = 12;
  for (int after = 0; after < kAllocations; ++after) {
    during_call_ = [after] {
      FailNextAllocations(1, after);
      throw NotSent("thread cannot be made");
    };
    Process({Stock(after + 1)});
    FailNextAllocations(0);
    EXPECT_EQ(task_->WaitingOrders(), static_cast<std::size_t>(after + 1)) << "after " << after << " allocations";
  }
  during_call_ = nullptr;
  Pass();
  EXPECT_EQ(CountOccurrences(database().Outcomes(), "5:"), static_cast<std::size_t>(kAllocations));
  EXPECT_THAT(ErrorLog(), testing::Not(HasSubstr("委托结果未知")));
}

// Its text is cut to fit between characters, never inside one.
TEST(NotSent, KeepsWholeCharactersOnly) {
  const std::string fits(254, 'x');
  EXPECT_EQ(NotSent(StrCat(fits, "发送")).what(), fits);
  EXPECT_EQ(NotSent(StrCat(fits, "x发送")).what(), fits + 'x');
}

// A failed call leaves its row claimed in the work list. Kept there longer than a statement's limit, the row goes on
// record as sent and failed; taken and sent again, each change after that gets its line until the table has it.
TEST_P(Retry, ARowThatWaitsTooLongIsOnRecordAndEachChangeAfterGetsALine) {
  LeaveAFailedRowWaiting();
  EXPECT_TRUE(WaitUntil([&] {
    task_->sessions.Round();
    return Contains(ErrorLogSoFar(), "[Unsettled]");
  }));
  bool sent_line_at_call = false;
  during_call_ = [&] { sent_line_at_call = Contains(ErrorLogSoFar(), "[Unsettled]委托已发送，尚未应答"); };
  Pass();
  EXPECT_TRUE(sent_line_at_call);
  EXPECT_EQ(database().Outcomes(), "5:901");
  const std::string log = ErrorLog();
  const std::string row =
      "，撤补表尚未更新，线程恢复后仍可能更新，请人工核对。[l_reentrust_serial_no=1][c_reentrust_status=";
  EXPECT_THAT(log, HasSubstr(StrCat("[Unsettled]委托已发送但失败，等待重新发送：down", row, "4]")));
  EXPECT_THAT(log, HasSubstr(StrCat("[Unsettled]委托已发送，尚未应答，委托结果未知", row, "7]")));
  EXPECT_THAT(log, HasSubstr(StrCat("[Unsettled]委托已下达", row, "5][l_new_entrust_serial_no=901]")));
  EXPECT_EQ(CountOccurrences(log, "[Unsettled]"), 3u);
}

// With no session left, a claimed row that waits for its retry still holds the stop until its line is written.
TEST_P(Retry, ARowThatWaitsForItsRetryHoldsTheStopUntilItsLineIsWritten) {
  LeaveAFailedRowWaiting();
  worker_.reset();
  db_.reset();
  task_->RequestStop();
  SessionWatchdog watchdog(*task_, {.round = std::chrono::milliseconds(10), .stop_patience = std::chrono::hours(1)});
  ASSERT_TRUE(WaitUntil([&] { return watchdog.FinishStop(); }));
  EXPECT_THAT(ErrorLogSoFar(), HasSubstr("[Unsettled]委托已发送但失败，等待重新发送：down"));
}

TEST_P(Retry, AfterTheStopAFailedCallIsGivenUpAndNothingMoreIsClaimed) {
  gReentrustSetting.iCallSvcFailCount = 3;
  during_call_ = [&] { task_->FStop = true; };
  replies_ = {{1, "down"}};
  Process({Stock(1), Repo(2), HongKong(3), Arbitrage(4)});
  EXPECT_EQ(database().Outcomes(), "4 6 6 6");
  EXPECT_THAT(Told(), ElementsAre("委托序号为1的委托撤单成功/补单失败，失败原因:down"));
}

// A failed call leaves its row claimed in the work list, where an operator may give the row an outcome of its own or
// delete it. None of these is sent again, and nothing is written over what the operator wrote.
TEST_P(Retry, ARowWhoseClaimIsGoneFromTheTableIsNotSentAgain) {
  gReentrustSetting.iCallSvcFailCount = 3;
  replies_.assign(7, {1, "down"});
  Process(
      {Stock(1), Stock(2), Stock(3), Stock(4), Repo(5), Repo(6), Repo(7), Arbitrage(8), Arbitrage(9), Arbitrage(10)});
  ASSERT_EQ(calls_.size(), 7u);
  SetStatus("4", "1,5,8");
  database().Execute(
      "update treentrusts set c_reentrust_status = '5', l_entrust_serial_no = 77"
      " where l_reentrust_serial_no in (2, 6, 9)");
  database().Execute("delete from treentrusts where l_reentrust_serial_no in (3, 7, 10)");
  calls_.clear();
  Pass();
  EXPECT_THAT(calls_, ElementsAre("svc_mlt_entr 4"));
  EXPECT_EQ(database().Outcomes(), "4 5:77 5:904 4 5:77 4 5:77");
  EXPECT_THAT(Told(), testing::IsEmpty());
  EXPECT_EQ(CountOccurrences(ErrorLog(), "[Unsettled]等待重新发送时撤补状态已被他人更改或记录已删除"), 9u);
}

using RetryOnServer = EngineTest;
RUN_ON_POSTGRES(RetryOnServer);

// A confirmation that raises an error sends nothing, so it is no attempt: the row waits as it was and is sent again. A
// row whose claim the confirmation finds gone is said to be so, not as a failed statement.
TEST_P(RetryOnServer, AFailedConfirmationIsNoAttemptAndAClaimFoundGoneIsSaidToBeSo) {
  gReentrustSetting.iCallSvcFailCount = 2;
  replies_ = {{1, "down"}};
  Process({Stock(1), Stock(2)});
  ASSERT_THAT(calls_, ElementsAre("svc_mlt_entr 1,2"));
  database().FailNext(1, "treentrusts", "new.c_reentrust_status = '7' and new.l_reentrust_serial_no = 1", "P0001");
  SetStatus("4", "2");
  calls_.clear();
  host_->statuses.clear();
  Pass();
  Pass();
  EXPECT_THAT(calls_, ElementsAre("svc_mlt_entr 1"));
  EXPECT_EQ(database().Outcomes(), "5:901 4");
  EXPECT_THAT(host_->statuses,
              ElementsAre(HasSubstr("撤补委托状态出错。"),
                          HasSubstr("撤补序号为2的委托等待重新发送时撤补状态已被他人更改或记录已删除")));
  EXPECT_THAT(Told(), testing::IsEmpty());
}

// Set back to '6' during the wait, so that it is sent again, a row is not given up by the stop; the row beside it is.
TEST_P(Retry, ARowSetBackToWaitingIsLeftWaitingByTheStop) {
  gReentrustSetting.iCallSvcFailCount = 3;
  replies_.assign(2, {1, "down"});
  Process({Stock(1), Stock(2), Repo(3)});
  ASSERT_EQ(calls_.size(), 2u);
  SetStatus("6", "1,3");
  task_->FStop = true;
  Pass();
  EXPECT_EQ(database().Outcomes(), "6 4 6");
  EXPECT_THAT(Told(), ElementsAre(HasSubstr("委托序号为2的")));
  EXPECT_TRUE(IsForgotten(1));
  EXPECT_TRUE(IsForgotten(3));
  EXPECT_EQ(CountOccurrences(ErrorLog(), "等待重新发送时撤补状态已被他人更改"), 2u);
}

TEST_P(Retry, ACombinationWhoseLegsCannotBeReadIsClaimedAndGivenUp) {
  database().Add({Arbitrage(1)});
  Read();
  database().Execute("drop table tinstruction");
  Pass();
  EXPECT_EQ(database().Outcomes(), "4");
  EXPECT_THAT(Told(), ElementsAre(HasSubstr("获取套利委托明细出错。")));
  EXPECT_EQ(totals_.iSvcId, kArbitrageSvcId);
}

}  // namespace
}  // namespace reentrust::test
