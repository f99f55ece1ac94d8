/*
 * Checks how waiting rows are read from the database into the task's queues and then sent in
 * passes. Most tests add rows, alter the tables with SQL, read, and compare the queue or the
 * converted rows; the last one exercises the set of serial numbers without a database.
 */
#include "engine/settings.h"
#include "engine/sql/pending_rows.h"
#include "tests/engine/engine_test.h"

namespace reentrust::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Query : public EngineTest {
 protected:
  std::string Queued() const {
    std::string serial_nos;
    for (const Row& row : task_->FReEntrustOrderList) StrAppend(serial_nos, row->l_reentrust_serial_no, ' ');
    return serial_nos;
  }
};
RUN_ON_EVERY_DATABASE(Query);

TEST_P(Query, QueuesTheOldestWaitingRowsOnce) {
  database().Add({Stock(1), Stock(2), Stock(3), {.serial_no = 4, .status = "7"}, Arbitrage(5)});
  // A late time puts row 1 behind 2 and 3, although its serial number is lower. Row 4 is not
  // waiting and row 5 is no plain order, so three rows qualify.
  database().Execute("update treentrusts set l_wthdrw_rvk_time = 99 where l_reentrust_serial_no = 1");
  bool more = false;
  gReentrustSetting.iOnceQueryCount = 2;
  QueryReentrustData(*db_, 2, QueryMode::kOrders, more);
  EXPECT_TRUE(more);
  EXPECT_EQ(Queued(), "2 3 ");
  // Above the three that qualify, so nothing more is left. Rows 2 and 3 come up again but are
  // neither queued nor counted twice.
  gReentrustSetting.iOnceQueryCount = 4;
  QueryReentrustData(*db_, 2, QueryMode::kOrders, more);
  EXPECT_FALSE(more);
  EXPECT_EQ(Queued(), "2 3 1 ");
  platform::DispatchMessages();
  EXPECT_EQ(totals_.iQueryCount, 3);
}

TEST_P(Query, JoinsWhatThereIsAndKeepsTheRequestApartFromTheOrder) {
  database().Add({Stock(1), Stock(2), Arbitrage(3)});
  database().Execute(
      "update tentrusts set l_daily_instruction_no = l_entrust_serial_no, vc_mac = 'order', vc_report_seat = '席位',"
      " c_special_flag = null, en_entrust_price = 9.25;"
      "update treentrusts set vc_mac = 'request';"
      "insert into tinstruction values (1, 11, 12, 13, '1'), (2, 21, 22, 23, '2');"
      "insert into talgoparameter (l_sing_ent_serial_no, l_strategy_no, vc_parameter2, vc_parameter24) values (1, 8, "
      "'b', 'x')");
  Read();
  const Row joined = task_->PopOrder(), bare = task_->PopOrder(), combination = task_->PopCombination();
  EXPECT_THAT(
      EntrustDataToText(*joined),
      AllOf(HasSubstr("[vc_re_mac=request]"), HasSubstr("[vc_mac=order]"), HasSubstr("[vc_trade_seat=席位]"),
            HasSubstr("[en_re_entrust_price=10.5]"), HasSubstr("[en_entrust_price=9.25]"), HasSubstr("[l_asset_id=20]"),
            HasSubstr("[c_special_flag=0]"), HasSubstr("[l_index_daily_modify=11][l_instruction_no=12]")));
  // 24 parameters have 23 separators: one before b, the second, and 22 from there to x, the last.
  EXPECT_EQ(joined->vc_strategy_parameter, "|b" + std::string(22, '|') + "x");
  EXPECT_EQ(bare->vc_mlt_strategy_parameter, std::string(23, ';'));
  // Row 2 has an instruction in the table too, but with '2' in its last column, and that one is
  // not joined.
  EXPECT_EQ(bare->l_instruction_no, 0);
  EXPECT_EQ(combination->c_is_cmmiftr + combination->c_special_flag + combination->c_close_direction, "140");
}

TEST_P(Query, AParameterLeavesOutMarkedAssets) {
  database().Add({Stock(1), Arbitrage(2)});
  database().Execute("update tasset set c_qlx_trade = '1'; insert into tsysparameter values (60962, '1')");
  Read();
  EXPECT_TRUE(IsForgotten(1) && IsForgotten(2));
  // The asset keeps its mark; the parameter alone decides whether the mark counts.
  database().Execute("update tsysparameter set vc_value = '0'");
  Read();
  EXPECT_FALSE(IsForgotten(1) || IsForgotten(2));
}

TEST_P(Query, ARowThatCannotBeConvertedStopsOneReadOnly) {
  database().Add({Stock(1), Stock(2), Stock(3)});
  // Above 2147483647, the most that a 32-bit integer holds.
  database().Execute("update tentrusts set en_min_volume = 3000000000 where l_entrust_serial_no = 2");
  EXPECT_THAT(ErrorOf([&] { Read(); }), HasSubstr("[l_reentrust_serial_no=2]en_min_volume"));
  Read();
  EXPECT_EQ(Queued(), "1 3 ");
}

TEST_P(Query, ASerialNumberOutOfRangeHoldsBackNoOtherRow) {
  database().Add({Stock(1), Stock(2)});
  if (GetParam() == Backend::kPostgres)
    database().Execute("alter table treentrusts alter l_reentrust_serial_no type bigint");
  // This is 2^32 + 2. Cut to 32 bits it would read as 2, and the fault would be held against the
  // good row.
  database().Execute("update treentrusts set l_reentrust_serial_no = 4294967298 where l_reentrust_serial_no = 1");
  EXPECT_THROW(Read(), db::ConversionError);
  Read();
  EXPECT_EQ(Queued(), "2 ");
}

TEST_P(Query, APassSortsRowsByKindAndSendsThemInOrder) {
  // Rows 6, 7 and 8 just fill a basket of three. The futures, 3 and 5, share a call of their own.
  gReentrustSetting.iBasketSvcCount = 3;
  Process({Margin(1), HongKong(2), Future(3), Repo(4), Future(5), Stock(6), StockOption(7), Stock(8), IndexOption(9)});
  EXPECT_THAT(calls_, ElementsAre("svc_finsec_entr 1"));
  Pass();
  Pass();
  EXPECT_THAT(calls_, ElementsAre("svc_finsec_entr 1", "svc_mlt_entr 6,7,8", "svc_single_entr 4", "svc_mlt_entr 3,5",
                                  "svc_hkbsk_entr 2", "svc_futopt_entr 9"));
  EXPECT_EQ(database().Outcomes(), "5:901 5:902 5:903 5:904 5:905 5:906 5:907 5:908 5:909");
  EXPECT_EQ(totals_.iSuccessCount, 9);
}

TEST(SerialSet, PastAMillionKeepsTheHighestHalfMillion) {
  const TempFolder folder;
  TaskLog log(platform::PathToGbk(folder.path()), 0);
  SerialSet set(log);
  for (std::int32_t serial_no = 1; serial_no <= 1'000'000; ++serial_no) set.Add(serial_no);
  set.Prune();
  // Exactly a million is not past the limit, so 1 is still there and Add returns false.
  EXPECT_FALSE(set.Add(1));
  set.Add(1'000'001);
  set.Prune();
  // The highest half million of 1,000,001 numbers starts at 500,002, so 500,001 was dropped and
  // counts as new.
  EXPECT_FALSE(set.Add(500'002));
  EXPECT_TRUE(set.Add(500'001));
}

}  // namespace
}  // namespace reentrust::test
