/*
 * Runs orders through the engine and checks what each outcome leaves behind: the status and number
 * in treentrusts, the amount given back in tfuturepreentrusts, the host's status lines and the
 * error log. A test queues the service's answers in replies_, may set during_call_ to alter the
 * database or close the connection while a call is under way, then hands its orders to Process. By
 * then the orders are claimed with status 7, so during_call_ acts between the claim and the
 * write-back. The expected strings come from Outcomes and Preentrusts, which print one item per
 * row in order of serial number. Two aliases of the fixture hold the tests that depend on SQLite
 * or on PostgreSQL.
 */
#include "tests/engine/engine_test.h"
#include "tests/harness/host_process.h"

namespace reentrust::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class WriteBack : public EngineTest {
 protected:
  // An order for 1000 that came from a pre-entrust. Its code holds a quote.
  Order WithPreentrust(std::int32_t serial_no, int amount = 5000, std::string_view status = "0") {
    // The quote is doubled here because this is SQL text; the Order below holds the plain a'b. A
    // write-back that pasted the code into its SQL unescaped would fail on it.
    database().Execute(StrCat("insert into tfuturepreentrusts values (", serial_no, ", 30, 'a''b', '1', '1', ", amount,
                              ", '", status, "')"));
    return {.serial_no = serial_no, .code = "a'b", .special_flag = "2"};
  }

  // One item per pre-entrust, amount and status joined by a colon: 5000 left untouched at status 0
  // reads "5000:0".
  std::string Preentrusts() {
    return database().Text(
        "select l_today_entrust_amount, c_status from tfuturepreentrusts order by l_batch_serial_no");
  }
};
RUN_ON_EVERY_DATABASE(WriteBack);

TEST_P(WriteBack, ARowThatIsNotDoneGivesItsAmountBackToItsPreentrust) {
  // An entry holds the order's position, its error code and, if placed, its new number. Position 5
  // has no entry at all.
  replies_ = {Accepted(Entries({{1, 0, 71}, {2, 9}, {3, 9}, {4, 9}, {6, 9}}))};
  Process({WithPreentrust(1),
           WithPreentrust(2),
           WithPreentrust(3, 1000),
           WithPreentrust(4, 1000, "5"),
           WithPreentrust(5),
           {.serial_no = 6, .special_flag = "2"}});
  // Order 1 is placed as 71, the refused ones end at 4, and the order without an entry stays at 7.
  // Order 6 has the special flag but no pre-entrust, and still reaches 4.
  EXPECT_EQ(database().Outcomes(), "5:71 4 4 4 7 4");
  // The order's 1000 is taken off the amount. With something left, 5000 - 1000 = 4000, the status
  // becomes 6; with nothing left, 1000 - 1000 = 0, it becomes 1, but a 5 that was there before is
  // kept. Order 5, which the reply left out, gives its amount back too.
  EXPECT_EQ(Preentrusts(), "5000:0 4000:6 0:1 0:5 4000:6");
}

TEST_P(WriteBack, TheAmountGoesBackOnlyWithTheStatus) {
  replies_.assign(3, {1, "down"});
  // Takes the row out of status 7 while the call runs, so the failed call finds no claim of its
  // own to give up, and the amount must stay.
  during_call_ = [&] { database().Execute("update treentrusts set c_reentrust_status = '5'"); };
  Process({WithPreentrust(1)});
  // Without this the next two orders would be set to 5 as well.
  during_call_ = nullptr;
  database().Refuse("treentrusts", "new.c_reentrust_status = '4' and new.l_reentrust_serial_no = 2");
  Process({WithPreentrust(2)});
  // The dependence runs one way: order 3 still reaches 4 although the update of its pre-entrust is
  // refused, and the failure is only logged.
  database().Refuse("tfuturepreentrusts", "1 = 1");
  Process({WithPreentrust(3)});
  EXPECT_EQ(database().Outcomes(), "5 7 4");
  EXPECT_EQ(Preentrusts(), "5000:0 5000:0 5000:0");
  EXPECT_THAT(ErrorLog(), HasSubstr("[UpdateFuturePreentrusts]更新数据库出错"));
}

TEST_P(WriteBack, ARefusedRowIsReportedAndKeepsNoOtherOutOfTheTable) {
  std::vector<Order> orders;
  for (std::int32_t serial_no = 1; serial_no <= 60; ++serial_no) orders.push_back(Stock(serial_no));
  // One refused row among sixty. The other 59 must still reach 5, so a failed block of updates may
  // not take its neighbours down with it.
  database().Refuse("treentrusts", "new.c_reentrust_status = '5' and new.l_reentrust_serial_no = 2");
  Process(orders);
  EXPECT_EQ(database().Text("select l_reentrust_serial_no from treentrusts where c_reentrust_status <> '5'"), "2");
  // ElementsAre allows this message once and no other beside it, however many rows were written.
  EXPECT_THAT(
      host_->statuses,
      ElementsAre("6 [CallBasketService][aThreadIndex:4][svc_mlt_entr]调用成功，反填新下达委托序号到撤补表失败。"));
  const std::string log = ErrorLog();
  // An order that no queued reply covers is placed under 900 plus its serial number, hence 902 for
  // order 2 and 926 for order 26.
  EXPECT_THAT(log, HasSubstr("[l_reentrust_serial_no=2][c_reentrust_status=5][l_new_entrust_serial_no=902]"));
  // Twenty-six statements of this length fit in the first block.
  EXPECT_THAT(log, HasSubstr("update treentrusts t set t.l_entrust_serial_no =926,c_reentrust_status = '5'  where "
                             "t.l_reentrust_serial_no =26 and c_reentrust_status = '7'; ],"));
}

TEST_P(WriteBack, ARefusedGiveUpIsReportedLikeARefusedPlacement) {
  replies_ = {Status(0, 9, "no")};
  database().Refuse("treentrusts", "new.c_reentrust_status = '4'");
  Process({Repo(1)});
  // The service said no, but the row could not be moved to 4, so it keeps its claim.
  EXPECT_EQ(database().Outcomes(), "7");
  EXPECT_THAT(host_->statuses,
              testing::Contains("6 [ReDealEntrustData]补单委托数据处理线程[4]补单失败，反填撤补表失败。"
                                "原委托序号为1，撤补序号为1"));
  EXPECT_THAT(ErrorLog(), HasSubstr("[l_reentrust_serial_no=1][c_reentrust_status=4]"));
}

TEST_P(WriteBack, ARowWhoseClaimTheDatabaseLostIsClaimedAgainAndNotSentAgain) {
  replies_ = {Accepted(Entries({{1, 0, 71}, {2, 0, 72}, {3, 9}, {4, 0, 74}}))};
  // Status 6 in place of 7 is a claim undone. The call being made is already in calls_, so size 1
  // means the basket of orders 1 to 4, size 2 the call for order 5, and the last the call for
  // order 6.
  during_call_ = [&] { SetStatus("6", calls_.size() == 1 ? "2,3" : calls_.size() == 2 ? "5" : "6"); };
  Process({Stock(1), Stock(2), WithPreentrust(3), Stock(4), Repo(5), Arbitrage(6)});
  // Orders 2, 3, 5 and 6 lost their claim and still get the outcome of the one call made for them.
  EXPECT_EQ(database().Outcomes(), "5:71 5:72 4 5:74 5:905 5:906");
  EXPECT_EQ(Preentrusts(), "4000:6");
  EXPECT_THAT(host_->statuses, ElementsAre(HasSubstr("原委托序号为3")));
  EXPECT_THAT(ErrorLog(), Not(HasSubstr("[Unsettled]")));
}

TEST_P(WriteBack, ARowThatHoldsAnotherOutcomeIsReportedEvenAfterALostConnection) {
  during_call_ = [&] {
    SetStatus("5", calls_.size() == 1 ? "2" : "3");  // without our serial number
    // Closing the connection forces the write-back to reconnect first. It must then tell order 1,
    // which only needs its update repeated, from order 2, whose 5 was written by someone else.
    db_->connection().Close();
  };
  Process({Stock(1), Stock(2), Repo(3)});
  EXPECT_THAT(host_->statuses,
              ElementsAre("8 重连数据库成功！", HasSubstr("[svc_mlt_entr]调用成功，反填新下达委托序号到撤补表失败"),
                          "8 重连数据库成功！", "6 [svc_single_entr]调用成功，反填新下达委托序号到撤补表失败。"));
  EXPECT_THAT(ErrorLog(),
              AllOf(Not(HasSubstr("核对。[l_reentrust_serial_no=1]")),
                    HasSubstr("核对。[l_reentrust_serial_no=2][c_reentrust_status=5][l_new_entrust_serial_no=902]"),
                    HasSubstr("核对。[l_reentrust_serial_no=3]")));
}

using UncountedWriteBack = WriteBack;
// The alias gives the same fixture a second suite name, so these tests can have a list of
// databases of their own.
RUN_ON_SQLITE(UncountedWriteBack);

TEST_P(UncountedWriteBack, IsJudgedByTheTable) {
  // What a trigger writes in the statement's place is not counted.
  database().Execute(
      "create trigger uncounted before update on treentrusts when new.c_reentrust_status = '5' begin"
      " update treentrusts set c_reentrust_status = '5', l_entrust_serial_no = new.l_entrust_serial_no"
      " where l_reentrust_serial_no = new.l_reentrust_serial_no; select raise(ignore); end");
  Process({Stock(1), Stock(2), Repo(3)});
  // The numbers are there only because the trigger copied them; the outer statement was abandoned
  // by raise(ignore) and reports no changed row.
  EXPECT_EQ(database().Outcomes(), "5:901 5:902 5:903");
  EXPECT_THAT(host_->statuses, IsEmpty());
  EXPECT_EQ(ErrorLog(), "");
}

// A number that does not read back, beside a row whose claim a failover undid: no row leaves the watch without its
// outcome in the table or on record.
TEST_P(UncountedWriteBack, ThatThrowsPutsTheRowWithoutItsOutcomeOnRecord) {
  during_call_ = [&] {
    database().Execute(
        "update treentrusts set c_reentrust_status = '6', l_entrust_serial_no = 'x' where l_reentrust_serial_no = 2");
  };
  Process({Stock(1), Stock(2), Stock(3)});
  // SQLite keeps 'x' as text in a number column and ranks text above every number, so the "> 0" in
  // Outcomes holds and the item reads "6:x".
  EXPECT_EQ(database().Outcomes(), "5:901 6:x 5:903");
  EXPECT_THAT(host_->statuses, ElementsAre(HasSubstr("调用成功，反填新下达委托序号到撤补表失败")));
  const std::string log = ErrorLog();
  EXPECT_THAT(log, HasSubstr("反填撤补表失败，请人工核对。[l_reentrust_serial_no=2][c_reentrust_status=5]"
                             "[l_new_entrust_serial_no=902]"));
  EXPECT_EQ(CountOccurrences(log, "[Unsettled]"), 1u);
}

using LostWriteBack = WriteBack;
RUN_ON_POSTGRES(LostWriteBack);

TEST_P(LostWriteBack, IsRepeated) {
  during_call_ = [&] { db_->connection().Close(); };
  Process({Stock(1), Stock(2), Repo(3), Arbitrage(4)});
  EXPECT_EQ(database().Outcomes(), "5:901 5:902 5:903 5:904");
  // Three calls, one basket for the two stock orders and one for each of the others, and so three
  // reconnections.
  EXPECT_EQ(host_->statuses, std::vector<std::string>(3, "8 重连数据库成功！"));
}

TEST_P(LostWriteBack, InATransactionIsRepeatedWhole) {
  // Each trigger counts for itself. The first attempt loses its session, the second gets past the
  // cut and fails with 40P01, a deadlock, and the third goes through. An amount of 4000 shows that
  // the 1000 was taken off once.
  database().CutOnce("tfuturepreentrusts", "1 = 1");
  database().FailNext(1, "tfuturepreentrusts", "1 = 1", "40P01");
  replies_ = {{1, "down"}};
  Process({WithPreentrust(1)});
  EXPECT_EQ(database().Outcomes(), "4");
  EXPECT_EQ(Preentrusts(), "4000:6");
}

TEST_P(LostWriteBack, OfPreentrustsIsNotRepeatedWhenItMayHaveBeenCommitted) {
  // A client cut off during the commit cannot tell whether it took effect. Repeating the update
  // could take the amount off twice, so it is logged instead.
  database().CutOnce("tfuturepreentrusts", "1 = 1", TestDatabase::Moment::kInCommit);
  replies_ = {Accepted(Entries({{1, 0, 71}}))};
  Process({Stock(1), WithPreentrust(2)});
  EXPECT_EQ(Preentrusts(), "5000:0");
  EXPECT_THAT(ErrorLog(), HasSubstr("-List2更新数据库出错，SQL =[ update TFuturePreentrusts"));
}

}  // namespace
}  // namespace reentrust::test
