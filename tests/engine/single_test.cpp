/*
 * Sends orders that travel one to a call, mostly repo and arbitrage orders, and checks what is
 * left behind in the table, the host's status lines, the user messages, the totals and the error
 * log. Canned replies go into replies_, Process takes new rows through a first pass, and further
 * Read and Pass calls give a row the chance to be sent again. Refusals may be retried and are then
 * given up, while an order that may have been placed must never be sent twice. The last tests
 * cover rows that are settled or left alone without any call.
 */
#include "engine/settings.h"
#include "tests/engine/engine_test.h"

namespace reentrust::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

using Single = EngineTest;
RUN_ON_SQLITE(Single);

TEST_P(Single, EachReplyHasItsOutcomeItsStatusAndItsNumberOfAttempts) {
  const struct {
    Order (*order)(std::int32_t, std::string);
    CallResult reply;
    std::size_t attempts;
    // A null reason, as in the last four cases, means that no user message is expected.
    const char *outcome, *status, *reason;
  } cases[] = {
      {Repo, Status(1, 499999, "x"), 1, "4", "8 补单委托数据处理线程[4]调用服务[svc_single_entr]，提示：触犯风控",
       "触犯风控"},
      {Repo, Status(1, 799999, "不足"), 2, "4", "8 补单委托数据处理线程[4]调用服务[svc_single_entr]，提示：不足",
       "不足"},
      {Repo, Status(1, 5, "no"), 2, "4",
       "7 补单委托数据处理线程[4]调用服务[svc_single_entr]出错,错误代码：5，错误信息：no", "no"},
      {Arbitrage, {1, "down"}, 2, "4", "7 补单委托数据处理线程[4]调用服务[svc_cmmtftr_ent]出错：down", "down"},
      {Repo, Status(0, 499999, "no"), 2, "4",
       "7 "
       "[CallSingleService][aThreadIndex:4][svc_single_entr]服务处理有误，iErrCode=499999,sErrMsg=no,l_reentrust_"
       "serial_no=5",
       "no"},
      {Repo,
       {0, "?"},
       1,
       "7",
       "6 [CallSingleService]线程[4]调用[svc_single_entr]服务返回串有误，没有ErrCode或ErrMsg字段"},
      {Arbitrage,
       {0, "?"},
       1,
       "7",
       "6 [CallCmmtftrService][aThreadIndex:4][svc_cmmtftr_ent]服务返回串有误，没有ErrCode或ErrMsg字段"},
      {Repo, Accepted(), 1, "7",
       "6 [svc_single_entr]服务返回串有误，没有l_entrust_serial_no字段,无法反填到撤补表。,原委托序号为8"},
      {Arbitrage, Accepted(), 1, "7",
       "6 "
       "[CallCmmtftrService][aThreadIndex:4][svc_cmmtftr_ent]服务返回串有误，没有l_batch_serial_no字段,"
       "无法循环解析返回串。"},
  };
  // Two attempts are allowed. Code 499999 from a failed call ends the row after one, but the same
  // code from a call that returned 0 uses both.
  gReentrustSetting.iCallSvcFailCount = 2;
  std::int32_t serial_no = 0;
  for (const auto& [order, reply, attempts, outcome, status, reason] : cases) {
    // The case number doubles as the serial number of the row. Some expected texts contain it,
    // such as 5 in the fifth case and 8 in the eighth, so the order of the cases matters.
    SCOPED_TRACE(++serial_no);
    calls_.clear();
    host_->statuses.clear();
    host_->user_messages.clear();
    // One reply more than the attempts allowed, so that a surplus call would get the same answer
    // and show up in the count.
    replies_.assign(3, reply);
    Process({order(serial_no, "")});
    Pass();
    // The first Pass serves a retry from the work list; this Read and the Pass after it show that
    // a settled row is not picked up again from the table.
    Read();
    Pass();
    // Rows of earlier cases stay in the table, so only the end of the list belongs to this case.
    EXPECT_THAT(database().Outcomes(), testing::EndsWith(outcome));
    EXPECT_EQ(calls_.size(), attempts);
    EXPECT_EQ(host_->statuses, std::vector<std::string>(attempts, status));
    EXPECT_EQ(Told(), reason
                          ? std::vector{StrCat("委托序号为", serial_no, "的委托撤单成功/补单失败，失败原因:", reason)}
                          : std::vector<std::string>());
  }
  // The two accepted replies without a number count as successes and the five rows given up as
  // failures. The two unreadable replies count as neither, which makes up the nine cases.
  EXPECT_EQ(totals_.iSuccessCount, 2);
  EXPECT_EQ(totals_.iFailCount, 5);
  EXPECT_THAT(ErrorLog(),
              AllOf(HasSubstr("核对。[l_reentrust_serial_no=6]"), HasSubstr("核对。[l_reentrust_serial_no=7]"),
                    HasSubstr("核对。[l_reentrust_serial_no=8][c_reentrust_status=5]"),
                    HasSubstr("核对。[l_reentrust_serial_no=9][c_reentrust_status=5][l_new_entrust_serial_no=0]")));
}

// Code 0 and a number above 0 prove an order placed. Code 0 with any other number places it where nobody can find it.
TEST_P(Single, AnOrderIsDoneOnlyWithANumberThatFindsIt) {
  constexpr std::string_view kPlaced = "委托已下达，但未返回委托序号";
  constexpr std::string_view kUnknown = "服务返回串无法解析，委托结果未知";
  const struct {
    Order (*order)(std::int32_t, std::string);
    CallResult reply;
    const char* outcome;
    // Left empty for a row whose outcome reaches the table, which must have no line in the log.
    std::string_view unsettled = "";  // why the row has its line
    std::int32_t unsettled_serial_no = 0;
  } cases[] = {
      {Repo, Accepted("<l_entrust_serial_no>-5</l_entrust_serial_no>"), "7", kPlaced},
      {Repo, Accepted("<l_entrust_serial_no>123456789012345678901234567890</l_entrust_serial_no>"), "7", kPlaced},
      {Arbitrage, Accepted("<l_batch_serial_no>x7</l_batch_serial_no>"), "7", kPlaced},
      {Arbitrage, Accepted("<l_batch_serial_no>-5</l_batch_serial_no>"), "7", kPlaced},
      {Repo, {0, "<ErrCode>0</ErrCode><l_entrust_serial_no>75</l_entrust_serial_no>"}, "5:75"},
      {Arbitrage, {0, "<ErrCode>0</ErrCode><l_batch_serial_no>76</l_batch_serial_no>"}, "5:76"},
      {Repo, {1, "<ErrCode>0</ErrCode><ErrMsg>late</ErrMsg><l_entrust_serial_no>77</l_entrust_serial_no>"}, "5:77"},
      {Repo,
       {0, "<ErrCode>ok</ErrCode><ErrMsg></ErrMsg><l_entrust_serial_no>78</l_entrust_serial_no>"},
       "7",
       kUnknown,
       78},
      {Arbitrage, {0, "<ErrCode>7</ErrCode><l_batch_serial_no>79</l_batch_serial_no>"}, "7", kUnknown, 79},
  };
  std::int32_t serial_no = 0;
  for (const auto& [order, reply, outcome, unsettled, unsettled_serial_no] : cases) {
    SCOPED_TRACE(++serial_no);
    replies_.assign(2, reply);
    Process({order(serial_no, "")});
    Pass();
    Read();
    Pass();
    EXPECT_THAT(database().Outcomes(), testing::EndsWith(outcome));
  }
  // calls_ is not cleared between the cases, so this proves that each row was sent exactly once,
  // despite the extra passes and the spare reply.
  EXPECT_EQ(calls_.size(), std::size(cases));
  // Four orders placed without a usable number and three with one; the two of unknown outcome are
  // not counted.
  EXPECT_EQ(totals_.iSuccessCount, 7);
  EXPECT_THAT(Told(), IsEmpty());
  const std::string log = ErrorLog();
  serial_no = 0;
  for (const auto& [order, reply, outcome, unsettled, unsettled_serial_no] : cases) {
    const std::string row = StrCat("，请人工核对。[l_reentrust_serial_no=", ++serial_no, "]");
    if (unsettled.empty()) {
      EXPECT_THAT(log, Not(HasSubstr(row)));
      continue;
    }
    // The table keeps 7 in both kinds of case, but the line tells them apart: status 5 and number
    // 0 for an order placed without a usable number, status 7 and the number found, such as 78,
    // for an unknown one. The raw reply must be in the log too, for whoever checks the order by
    // hand.
    EXPECT_THAT(
        log, AllOf(HasSubstr(StrCat("[Unsettled]", unsettled, row, "[c_reentrust_status=", unsettled == kPlaced ? 5 : 7,
                                    "][l_new_entrust_serial_no=", unsettled_serial_no, "]")),
                   HasSubstr(reply.reply)));
  }
}

TEST_P(Single, TheUserMessageGoesToTheAdviserBeforeTheOperator) {
  database().Add({Repo(1), Repo(2), Repo(3)});
  // Row 1 has an adviser in both tables and the one in treentrusts, 12, wins. Row 2 has only 34
  // from tentrusts, and row 3 has neither and falls back to 1001.
  database().Execute(
      "update tentrusts set l_invest_adviser = 34 where l_entrust_serial_no < 3;"
      "update treentrusts set l_invest_adviser = 12 where l_reentrust_serial_no = 1");
  replies_.assign(3, {1, "down"});
  Read();
  for (int i = 0; i < 3; ++i) Pass();
  std::vector<std::string> heads;
  for (auto& m : host_->user_messages) {
    heads.push_back(
        StrCat(m["MsgType"], ' ', m["MsgSubType"], ' ', m["Receiver"], ' ', m["MsgSender"], ' ', m["MsgParameter"]));
  }
  EXPECT_THAT(heads, ElementsAre("326 7 12 12 1", "326 7 34 34 2", "326 7 1001 1001 3"));
}

TEST_P(Single, AnAmountBelowTheUnitIsGivenUpAtOnceAndNobodyIsTold) {
  // With practically endless retries, a row can end at status 4 only because its amount is too
  // small, not because its attempts ran out.
  gReentrustSetting.iCallSvcFailCount = INT32_MAX;
  Order arbitrage = Arbitrage(2);
  arbitrage.amount = 0.5;
  Process({{.serial_no = 1, .amount = 50}, arbitrage});
  EXPECT_THAT(calls_, IsEmpty());
  EXPECT_EQ(database().Outcomes(), "4 4");
  EXPECT_THAT(host_->statuses, ElementsAre("8 提示信息:原委托序号为1的待补单数量[50]小于最小买卖单位[100]，无需补单!",
                                           "8 提示信息：原委托序号为2的待补单数量[0.5]小于最小买卖单位[1]，无需补单!"));
  EXPECT_THAT(Told(), IsEmpty());
  EXPECT_EQ(totals_.iFailCount, 2);
}

TEST_P(Single, ARowThatCannotBePackedIsLeftForALaterRead) {
  // The amount is too large to pack. The row keeps status 6 and is forgotten by the task, so a
  // later read can take it up afresh.
  Process({{.serial_no = 1, .amount = 1e30}});
  EXPECT_THAT(
      host_->statuses,
      ElementsAre(testing::StartsWith("7 原委托序号为1的数据打包出错：重新从数据库获取数据,[PackSingleSvc]出错：")));
  EXPECT_EQ(database().Outcomes(), "6");
  EXPECT_TRUE(IsForgotten(1));
}

TEST_P(Single, ARowWithoutAServiceIsGivenUpEvenBehindABasket) {
  database().Add({Stock(1), Stock(2), Repo(3)});
  database().Execute("update tentrusts set c_launch_flag = 'D'; insert into tsysparameter values (70013, '1')");
  Read();
  Pass();
  // One pass settles all three rows: the basket goes out and row 3 is given up without holding it
  // back.
  EXPECT_EQ(database().Outcomes(), "5:901 5:902 4");
  EXPECT_THAT(Told(), ElementsAre(HasSubstr("判断调用服务出错。")));
}

}  // namespace
}  // namespace reentrust::test
