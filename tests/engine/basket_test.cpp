/*
 * Checks what becomes of each row of a basket when the reply is mixed, failed, unreadable or
 * incomplete. A test queues replies_, runs Process or Pass, and compares the calls made, the
 * outcomes in the table, the messages to user and host, and the error log. An outcome such as 5:71
 * is status 5 with the new number 71; 4 is a row given up, and 7 a row still claimed. The common
 * rule is that a row may be sent again only when its order is known not to have been placed.
 */
#include "engine/settings.h"
#include "tests/engine/engine_test.h"

namespace reentrust::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class Basket : public EngineTest {
 protected:
  void Prepare() override {
    EngineTest::Prepare();
    // Allows three sends, so that a retry can be told from giving up: a row goes back into the
    // list after its first and second failure.
    gReentrustSetting.iCallSvcFailCount = 3;
  }
};
RUN_ON_EVERY_DATABASE(Basket);

TEST_P(Basket, EachRowFollowsItsOwnEntryAndOnlyPlacedOnesCountAsSuccesses) {
  // Entries are matched by their number, not by their order, and the one for 9 fits none of the
  // five rows. Code 499999 is final, whereas 799999 and 13 lead to a retry. Row 5 has no entry, so
  // its result is unknown and it stays claimed.
  replies_ = {Accepted(Entries({{2, 499999}, {1, 0, 71}, {3, 799999}, {4, 13}, {9, 0, 79}}))};
  Process({HongKong(1), HongKong(2), HongKong(3), HongKong(4), HongKong(5)});
  EXPECT_THAT(Told(), ElementsAre("委托序号为2的委托撤单成功/补单失败，失败原因:entry 499999"));
  EXPECT_THAT(
      host_->statuses,
      ElementsAre(
          "8 [UnPackBasketSvc][aThreadIndex:4],服务处理失败，原委托序号=2，错误编号：499999，错误信息：entry 499999",
          "8 [UnPackBasketSvc][aThreadIndex:4],服务处理失败，原委托序号=3，错误编号：799999，错误信息：entry 799999",
          "7 [UnPackBasketSvc][aThreadIndex:4],服务处理失败，原委托序号为4，错误编号：13，错误信息：entry 13"));
  EXPECT_EQ(totals_.iSuccessCount, 1);
  Pass();
  EXPECT_THAT(calls_, ElementsAre("svc_hkbsk_entr 1,2,3,4,5", "svc_hkbsk_entr 3,4"));
  EXPECT_EQ(database().Outcomes(), "5:71 4 5:903 5:904 7");
  EXPECT_THAT(ErrorLog(), HasSubstr("请人工核对。[l_reentrust_serial_no=5]"));
}

TEST_P(Basket, AnOrderPlacedByARequestThatFailedIsNeverSentAgain) {
  // Entry numbers count positions within the request. The second request carries rows 2 and 3, so
  // its entry 2 gives 73 to row 3. Row 2 is then alone in the third request and uses up its last
  // attempt.
  replies_ = {Status(1, 7, "down", Entries({{1, 0, 71}, {2, 0, 0}})),
              Status(0, 7, "no", Entries({{2, 0, 73}})),
              {1, "timeout"}};
  Process({HongKong(1), HongKong(2), HongKong(3)});
  Pass();
  Pass();
  EXPECT_THAT(calls_, ElementsAre("svc_hkbsk_entr 1,2,3", "svc_hkbsk_entr 2,3", "svc_hkbsk_entr 2"));
  EXPECT_EQ(database().Outcomes(), "5:71 4 5:73");
  EXPECT_THAT(Told(), ElementsAre("委托序号为2的委托撤单成功/补单失败，失败原因:timeout"));
  EXPECT_THAT(host_->statuses,
              ElementsAre(HasSubstr("7 [CallBasketService][aThreadIndex:4][svc_hkbsk_entr]服务处理有误"),
                          HasSubstr("没有EntrustCount字段")));
  EXPECT_EQ(totals_.iSuccessCount, 2);
}

TEST_P(Basket, AnEarlierRefusalDoesNotDecideAnAttemptOfUnknownOutcome) {
  replies_ = {Accepted(Entries({{1, 799999}, {2, 799999}})), Accepted(Entries({{2, 799999}})), {0, "garbled"}};
  Process({HongKong(1), HongKong(2)});
  // One pass more than there is work for: the last finds nothing to send, as both rows are left
  // claimed by then.
  for (int i = 0; i < 3; ++i) Pass();
  EXPECT_THAT(calls_, ElementsAre("svc_hkbsk_entr 1,2", "svc_hkbsk_entr 1,2", "svc_hkbsk_entr 2"));
  EXPECT_EQ(database().Outcomes(), "7 7");
  EXPECT_THAT(Told(), IsEmpty());
  EXPECT_THAT(ErrorLog(), AllOf(HasSubstr("核对。[l_reentrust_serial_no=1][c_reentrust_status=7]"),
                                HasSubstr("核对。[l_reentrust_serial_no=2][c_reentrust_status=7]")));
}

TEST_P(Basket, AnOrderPlacedWithoutAUsableNumberStaysClaimedAndKeepsItsPreentrust) {
  database().Execute("insert into tfuturepreentrusts values (2, 30, 'a''b', '1', '1', 5000, '0')");
  // Code 0 says that all four orders were placed, but -5, x7 and a number beyond the integer range
  // cannot be stored. Those rows stay at 7 and still count as successes.
  const std::string entries =
      "<EntrustCount>4</EntrustCount><EntrustMsg0>0|0|71|0||0||1</EntrustMsg0><EntrustMsg1>0|0|-5|0||0||2</EntrustMsg1>"
      "<EntrustMsg2>0|0|x7|0||0||3</EntrustMsg2><EntrustMsg3>0|0|123456789012345678901234567890|0||0||4</EntrustMsg3>";
  replies_ = {Accepted(entries)};
  Process({Stock(1), {.serial_no = 2, .code = "a'b", .special_flag = "2"}, Stock(3), Stock(4)});
  Pass();
  Read();
  Pass();
  EXPECT_THAT(calls_, ElementsAre("svc_mlt_entr 1,2,3,4"));
  EXPECT_EQ(database().Outcomes(), "5:71 7 7 7");
  // Row 2 was placed without a usable number, so its entry here must keep its amount and status.
  EXPECT_EQ(database().Text("select l_today_entrust_amount, c_status from tfuturepreentrusts"), "5000:0");
  EXPECT_EQ(totals_.iSuccessCount, 4);
  EXPECT_THAT(
      host_->statuses,
      ElementsAre("6 [UnPackBasketSvc][aThreadIndex:4][svc_mlt_entr]服务返回串有误，委托序号无效,无法反填到撤补表。"));
  EXPECT_THAT(Told(), IsEmpty());
  const std::string log = ErrorLog();
  EXPECT_THAT(log, HasSubstr(entries));
  for (const int serial_no : {2, 3, 4}) {
    EXPECT_THAT(log, HasSubstr(StrCat("[Unsettled]委托已下达，但未返回委托序号，请人工核对。[l_reentrust_serial_no=",
                                      serial_no, "][c_reentrust_status=5][l_new_entrust_serial_no=0]")));
  }
}

TEST_P(Basket, AnEntryProvesItsOrderPlacedEvenWhenTheStatusCannotBeRead) {
  // Without a readable status, only code 0 together with a number proves an order placed. Entry 2
  // lacks the number and entry 3 has a number but an error code, so both rows stay open.
  replies_ = {{0, "<ErrCode>0</ErrCode>" + Entries({{1, 0, 71}, {2, 0, 0}, {3, 9, 73}})}};
  Process({Stock(1), Stock(2), Stock(3)});
  Pass();
  EXPECT_THAT(calls_, ElementsAre("svc_mlt_entr 1,2,3"));
  EXPECT_EQ(database().Outcomes(), "5:71 7 7");
  EXPECT_EQ(totals_.iSuccessCount, 1);
  EXPECT_THAT(ErrorLog(),
              AllOf(HasSubstr("核对。[l_reentrust_serial_no=2][c_reentrust_status=7][l_new_entrust_serial_no=0]"),
                    HasSubstr("核对。[l_reentrust_serial_no=3][c_reentrust_status=7][l_new_entrust_serial_no=73]")));
}

TEST_P(Basket, AnErrorWhileTheEntriesAreReadLeavesOpenWhatIsNotProvedPlaced) {
  ServiceLibrary library = GetServiceLibrary();
  // Fails on the number of row 2 alone, to show that rows 1 and 3 are still settled from the same
  // reply.
  library.StrToIntNE = [](const char* text) {
    return text == std::string("72") ? throw std::bad_alloc() : std::stoi(text);
  };
  // The new Worker is built before emplace destroys the old one, so the old one's services can
  // still be read here.
  worker_.emplace(Worker{*task_, 4, *db_, worker_->services, library});
  replies_ = {Status(1, 7, "down", Entries({{1, 0, 71}, {2, 0, 72}, {3, 0, 73}}))};
  Process({Stock(1), Stock(2), Stock(3)});
  Pass();
  EXPECT_THAT(calls_, ElementsAre("svc_mlt_entr 1,2,3"));
  EXPECT_EQ(database().Outcomes(), "5:71 7 5:73");
  EXPECT_THAT(ErrorLog(), AllOf(HasSubstr("[UnPackBasketSvc][aThreadIndex:4]处理出错：std::bad_alloc,[<ErrCode>7<"),
                                HasSubstr("核对。[l_reentrust_serial_no=2]")));
}

TEST_P(Basket, RowsThatCannotBeSentAreGivenUpAndTheRestGoOn) {
  database().Add({Stock(1), {.serial_no = 2, .amount = 50}, Stock(3), Stock(4)});
  // The request separates its fields with '|', so a value that contains one would shift the fields
  // after it.
  database().Execute("update tentrusts set vc_broker_no = 'a|b' where l_entrust_serial_no = 3");
  Read();
  Pass();
  EXPECT_THAT(calls_, ElementsAre("svc_mlt_entr 1,4"));
  EXPECT_EQ(database().Outcomes(), "5:901 4 4 5:904");
  EXPECT_THAT(Told(), ElementsAre(AllOf(HasSubstr("委托序号为3"), HasSubstr("vc_broker_no"))));

  // Both amounts are below the buying unit, which leaves an empty basket; the rows must be settled
  // all the same.
  Process({{.serial_no = 5, .amount = 50}, {.serial_no = 6, .amount = 50}});
  EXPECT_EQ(database().Unsettled(), 0);
  EXPECT_THAT(host_->statuses, Contains("7 处理非商品期货/期权数据批量打包出错：重新从数据库获取数据。"));
}

TEST_P(Basket, AUserMessageThatCannotBeSentCostsNoOtherRowItsOutcome) {
  // Takes the application away during the call, so the message about row 1 fails before row 2 is
  // settled.
  during_call_ = [] { SetApplication(nullptr); };
  replies_ = {Accepted(Entries({{1, 499999}, {2, 0, 72}}))};
  Process({Stock(1), Stock(2)});
  EXPECT_EQ(database().Outcomes(), "4 5:72");
}

}  // namespace
}  // namespace reentrust::test
