/*
 * Checks that a row is sent only after this task has claimed it by moving its status from 6 to 7.
 * Read takes waiting rows into the task's list, and Pass claims, sends and settles them. Between
 * the two, SetStatus plays another task, while Refuse, CutOnce and FailNext make the database fail
 * at a chosen write. The tests then compare the calls made with the statuses left in the table.
 */
#include "engine/settings.h"
#include "tests/engine/engine_test.h"

namespace reentrust::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using Claim = EngineTest;
RUN_ON_EVERY_DATABASE(Claim);

TEST_P(Claim, ARowThatAnotherTaskTookIsDroppedUntouched) {
  // Covers the basket, single and arbitrage paths, and with row 5 an amount too small to send.
  // Even that row must not be given up once another task has it.
  database().Add({Stock(1), Stock(2), Repo(3), Arbitrage(4), {.serial_no = 5, .amount = 1}});
  Read();
  SetStatus("7", "1,2,3,4,5");
  Pass();
  EXPECT_THAT(calls_, IsEmpty());
  EXPECT_EQ(database().Outcomes(), "7 7 7 7 7");
  EXPECT_THAT(Told(), IsEmpty());
  EXPECT_EQ(totals_.iFailCount, 0);
  for (const std::int32_t serial_no : {1, 2, 3, 4, 5}) EXPECT_TRUE(IsForgotten(serial_no)) << serial_no;
}

TEST_P(Claim, ABasketCarriesOnlyTheRowsThatThisTaskClaimed) {
  database().Add({Stock(1), Stock(2), Stock(3), Stock(4)});
  Read();
  SetStatus("7", "1");
  // A row that no longer waits cannot be claimed, whether it moved to 7 or to 0.
  SetStatus("0", "3");
  Pass();
  EXPECT_THAT(calls_, ElementsAre("svc_mlt_entr 2,4"));
  EXPECT_EQ(database().Outcomes(), "7 5:902 0 5:904");
  SetStatus("6", "3");
  // Row 3 was dropped from the list when its claim failed, so it has to be read again.
  Read();
  Pass();
  EXPECT_EQ(database().Outcomes(), "7 5:902 5:903 5:904");
}

TEST_P(Claim, AfterAnErrorTheRetryClaimsAgain) {
  // The refused claim uses up one attempt, and the second one is needed for the retry.
  gReentrustSetting.iCallSvcFailCount = 2;
  database().Refuse("treentrusts", "new.c_reentrust_status = '7'");
  Process({Stock(1), Stock(2), Repo(3), Arbitrage(4)});
  EXPECT_THAT(host_->statuses, Contains("6 补单委托数据处理线程[4]更新非商品期货/期权撤补委托状态出错。"));
  database().StopRefusing("treentrusts");
  Pass();
  EXPECT_THAT(calls_, ElementsAre("svc_mlt_entr 1,2", "svc_single_entr 3", "svc_cmmtftr_ent 4"));
  EXPECT_EQ(database().Unsettled(), 0);
}

TEST_P(Claim, ARowThatCannotBeClaimedIsNeitherGivenUpNorForgotten) {
  // Refuses any write to row 1, so neither the claim nor a status 4 can be stored and the row
  // stays at 6. The basket is claimed as a whole, which is why row 2 fails with it and is given
  // up.
  database().Refuse("treentrusts", "new.l_reentrust_serial_no = 1");
  Process({Stock(1), Stock(2)});
  EXPECT_EQ(database().Outcomes(), "6 4");
  EXPECT_THAT(Told(), ElementsAre("委托序号为2的委托撤单成功/补单失败，失败原因:更新撤补委托状态出错。"));
  database().StopRefusing("treentrusts");
  Read();
  Pass();
  EXPECT_EQ(database().Outcomes(), "5:901 4");
}

using LostClaim = Claim;
RUN_ON_POSTGRES(LostClaim);

TEST_P(LostClaim, IsRepeatedAndCountsAsNoAttempt) {
  // The connection breaks while the claim commits, and the rows are still at 6 afterwards. They
  // are sent although no extra attempts are configured, so the repeat costs none.
  database().CutOnce("treentrusts", "new.c_reentrust_status = '7'", TestDatabase::Moment::kInCommit);
  Process({Stock(1), Stock(2)});
  EXPECT_EQ(database().Outcomes(), "5:901 5:902");
  EXPECT_THAT(host_->statuses, ElementsAre("8 重连数据库成功！"));
}

TEST_P(LostClaim, TheLegSelectIsRepeatedToo) {
  database().Add({Arbitrage(1)});
  Read();
  // With the connection closed, the first statement of the pass fails; the request must still
  // contain both legs.
  db_->connection().Close();
  Pass();
  EXPECT_EQ(database().Outcomes(), "5:901");
  EXPECT_THAT(last_request_, AllOf(HasSubstr("<vc_entrust_detail_0>30||||leg0||10.00|"),
                                   HasSubstr("<vc_entrust_detail_1>30||||leg1|")));
}

TEST_P(LostClaim, ThatMayHaveBeenCommittedIsNeverTakenAsOurs) {
  database().CutOnce("treentrusts", "new.c_reentrust_status = '7'", TestDatabase::Moment::kInCommit);
  host_->intercept = [&](const platform::Message& message) -> std::optional<std::intptr_t> {
    // The status message comes between the cut and the repeat. The repeat then finds 7 and cannot
    // tell its own claim from another task's, so nothing is sent and both rows go to the error
    // log.
    if (message.id == WM_HOST_STATUS) SetStatus("7", "1,2");  // as if the lost claim had gone through
    return std::nullopt;
  };
  Process({Stock(1), Stock(2)});
  EXPECT_THAT(calls_, IsEmpty());
  EXPECT_THAT(Told(), IsEmpty());
  EXPECT_THAT(ErrorLog(), AllOf(HasSubstr("请人工核对。[l_reentrust_serial_no=1]"),
                                HasSubstr("请人工核对。[l_reentrust_serial_no=2]")));
}

using ServerClaim = Claim;
RUN_ON_POSTGRES(ServerClaim);

TEST_P(ServerClaim, IsMadeWhateverTheStatusReadsAs) {
  // char(2) pads with a blank, so 6 reads back as "6 " and an exact comparison of the text would
  // fail.
  database().Execute("alter table treentrusts alter c_reentrust_status type char(2)");
  during_call_ = [&] {
    if (calls_.size() == 1) SetStatus("6", "2");  // a lost claim is known whatever it reads as, too
  };
  Process({Stock(1), Stock(2), Repo(3), Arbitrage(4)});
  EXPECT_EQ(database().Outcomes(), "5:901 5:902 5:903 5:904");
  EXPECT_THAT(host_->statuses, IsEmpty());
}

TEST_P(ServerClaim, ThatLostADeadlockIsRepeatedAndLeavesNoDoubt) {
  database().Add({Stock(1), Stock(2), Stock(3), Repo(4)});
  Read();
  SetStatus("7", "3");
  for (const char* condition :
       {"new.c_reentrust_status = '7' and new.l_reentrust_serial_no = 1",
        "new.c_reentrust_status = '7' and new.l_reentrust_serial_no = 4", "new.c_reentrust_status = '5'"}) {
    // 40P01 is PostgreSQL's deadlock code. The server has rolled the statement back, so the claim
    // can be repeated without doubt, and row 3 at 7 is plainly another task's and gets no line in
    // the log.
    database().FailNext(2, "treentrusts", condition, "40P01");
  }
  Pass();
  EXPECT_EQ(database().Outcomes(), "5:901 5:902 7 5:904");
  EXPECT_THAT(host_->statuses, IsEmpty());
  EXPECT_THAT(ErrorLog(), Not(HasSubstr("[Unsettled]")));
}

}  // namespace
}  // namespace reentrust::test
