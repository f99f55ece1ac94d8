/*
 * Checks which query threads a pushed row wakes and when a subscription error reaches the host.
 * Deliver() builds a packet from a short text, hands it to the handler and reports the wakes as
 * letters, B for the order list and C for the arbitrage list.
 */
#include "engine/push/push_handler.h"
#include "support/soh_packet.h"
#include "tests/engine/engine_test.h"

namespace reentrust::test {
namespace {

class Push : public EngineTest {
 protected:
  // Returns whom the push woke. The values are those of the first columns below, with '|' between them.
  std::string Deliver(std::string_view row) {
    constexpr const char* kColumns[] = {
        "entrust_serial_no",   "trace_no",     "market_no",         "busin_class",
        "entrust_launch_type", "special_flag", "entrust_direction", "entrust_direction_buy"};
    const std::vector<std::string_view> values = Split(row, '|');
    TPackEx packet;
    packet.BeginSection(static_cast<std::int32_t>(values.size()), 1);
    // Only as many columns are made as there are values, so a short row stands for a packet that
    // lacks the later columns.
    for (std::size_t i = 0; i < values.size(); ++i) packet.AddField(kColumns[i]);
    for (const std::string_view value : values) packet.AddValue(value);
    OnSubscribeDataReceived(*task_, packet.Buffer());
    // The same packet again before the lists are emptied: a second wake would show as "BB".
    OnSubscribeDataReceived(*task_, packet.Buffer());
    return std::string(task_->FEntrustMsgList.TakeAll(), 'B') + std::string(task_->FCmmtftrMsgList.TakeAll(), 'C');
  }
};
RUN_ON_SQLITE(Push);

TEST_P(Push, WakesTheQueryThreadsOfItsKindOnce) {
  const std::pair<const char*, const char*> cases[] = {
      {"1| 1 |1|1|0|0|1", "B"}, {"1|2|9|k|0|4|V", "C"}, {"1|1|1|k|0|4|V", "B"},   {"1|1|9|k|0|0|V", "B"},
      {"1|1|9|r|0|4", "B"},     {"1|1|9|r|0|4|1", "C"}, {"1|1|9|r|0|4||0V", "B"}, {"1|3|1|1|0|0|1", ""},
      {"1||1|1|0|0|1", ""},     {"1|1|1|q|0|0|1", ""},  {"1|1|1|1|0", ""},
  };
  // The last case has five values and so no special_flag, which is logged as an error. A missing
  // entrust_direction, as in the fifth case, is not.
  for (const auto& [row, woken] : cases) EXPECT_EQ(Deliver(row), woken) << row;
  EXPECT_THAT(ErrorLog(), testing::HasSubstr("撤成主推出错：找不到列 special_flag"));
}

TEST_P(Push, AnErrorIsReportedUnlessTheTaskIsStopping) {
  OnSubscribeError(*task_, 5, "cut");
  task_->FStop = true;
  OnSubscribeError(*task_, 6, "closed");
  // The leading 6 belongs to the status, not to the second error, which must not appear.
  EXPECT_THAT(host_->statuses, testing::ElementsAre("6 订阅服务出错ErrCode[5]ErrMsg[cut]"));
}

}  // namespace
}  // namespace reentrust::test
