/*
 * Feeds hand-written service replies to ReadOrderReply and BasketReply and checks the verdict on
 * an order: placed, refused or unknown. Describe flattens an Outcome to a short text, so that a
 * table can pair a reply with its verdict. A lone order comes first, then one basket entry under
 * varying overall results, then baskets whose entries are at odds with the status, the positions
 * or the count.
 */
#include "engine/rules/reply.h"

#include <gmock/gmock.h>

namespace reentrust {
namespace {

// An absent number or code is shown as -1: "placed -1" is an order placed without a usable number,
// "refused -1 timeout" a refusal without a code.
std::string Describe(const Outcome& outcome) {
  if (const auto* placed = std::get_if<Placed>(&outcome)) {
    return StrCat("placed ", placed->serial_no ? placed->serial_no->value() : -1);
  }
  if (const auto* refused = std::get_if<Refused>(&outcome)) {
    return StrCat("refused ", refused->code.value_or(-1), ' ', refused->reason);
  }
  // std::get throws on any other alternative, so an outcome of a new kind fails the test instead
  // of passing as unknown.
  const auto& serial_no = std::get<Unknown>(outcome).serial_no;
  return serial_no ? StrCat("unknown ", serial_no->value()) : "unknown";
}

TEST(Reply, OfOneOrder) {
  // With call result 0, code 0 and an ErrMsg field, the order is placed even if its number is
  // unusable. Without ErrMsg only a number above 0 proves it: 77 is placed, -5 is unknown. After a
  // failed call, code 0 is a refusal unless such a number comes with it.
  const std::pair<CallResult, const char*> cases[] = {
      {{0, "<ErrCode>0</ErrCode><ErrMsg></ErrMsg><no>77</no>"}, "placed 77"},
      {{0, "<ErrCode>0</ErrCode><ErrMsg></ErrMsg><no>x</no>"}, "placed -1"},
      {{0, "<ErrCode>0</ErrCode><ErrMsg></ErrMsg><no>-5</no>"}, "placed -1"},
      {{0, "<ErrCode>0</ErrCode><ErrMsg></ErrMsg><no>0</no>"}, "placed -1"},
      {{0, "<ErrCode>0</ErrCode><ErrMsg></ErrMsg><no>123456789012345678901234567890</no>"}, "placed -1"},
      {{0, "<ErrCode>5</ErrCode><ErrMsg>no</ErrMsg><no>77</no>"}, "refused 5 no"},
      {{0, "<ErrCode>0</ErrCode><no>77</no>"}, "placed 77"},
      {{0, "<ErrCode>0</ErrCode><no>-5</no>"}, "unknown"},
      {{0, "<ErrCode>ok</ErrCode><ErrMsg></ErrMsg>"}, "unknown"},
      {{0, "<ErrCode>ok</ErrCode><ErrMsg></ErrMsg><no>77</no>"}, "unknown 77"},
      {{0, "<ErrCode>5</ErrCode><no>77</no>"}, "unknown 77"},
      {{-1, "<ErrCode>0</ErrCode><ErrMsg>late</ErrMsg>"}, "refused 0 late"},
      {{-1, "<ErrCode>0</ErrCode><ErrMsg>late</ErrMsg><no>0</no>"}, "refused 0 late"},
      {{-1, "<ErrCode>0</ErrCode><ErrMsg>late</ErrMsg><no>-5</no>"}, "refused 0 late"},
      {{-1, "<ErrCode>0</ErrCode><no>77</no>"}, "placed 77"},
      {{-1, "<ErrCode>0</ErrCode><ErrMsg>late</ErrMsg><no>7</no>"}, "placed 7"},
      {{-1, "timeout"}, "refused -1 timeout"},
  };
  for (const auto& [call, expected] : cases) EXPECT_EQ(Describe(ReadOrderReply(call, "no")), expected) << call.reply;
}

TEST(Reply, OfAnOrderInABasket) {
  const struct {
    std::int32_t call, code;
    // In an entry the third field is the order number, the sixth its code, the seventh its text
    // and the eighth its position. The byte 0x7C is also '|', but as the second byte of a
    // character it must not split the text.
    const char *entry, *expected;
  } cases[] = {
      {0, 0, "0|0|77|0||0||1", "placed 77"},
      {0, 0, "0|0||0||0||1", "placed -1"},
      {0, 0, "0|0|-5|0||0||1", "placed -1"},
      {0, 0, "0|0|x7|0||0||1", "placed -1"},
      {0, 0, "0|0|123456789012345678901234567890|0||0||1", "placed -1"},
      {0, 0, "0|0|0|0||9|a\x96\x7C|1", "refused 9 a\x96\x7C"},
      {0, 0, "0|0|77|0||0||2", "unknown"},
      {0, 0, "0|0|77|0||||1", "unknown"},
      {0, 0, "0|0|0|0||9|a|b|1", "unknown"},
      {0, 7, "0|0|77|0||0||1", "placed 77"},
      {1, 7, "0|0|77|0||0||1", "placed 77"},
      {1, 7, "0|0|0|0||0||1", "refused 7 all"},
      {1, 7, "0|0|77|0||x||1", "refused 7 all"},
  };
  for (const auto& [call, code, entry, expected] : cases) {
    const std::string text =
        StrCat("<ErrCode>", code, "</ErrCode><ErrMsg>all</ErrMsg><EntrustCount>1</EntrustCount><EntrustMsg0>", entry,
               "</EntrustMsg0>");
    EXPECT_EQ(Describe(BasketReply({call, text}, 2, GetServiceLibrary()).OutcomeOf(1)), expected) << text;
  }
}

TEST(Reply, AnEntryThatProvesItsOrderPlacedOutweighsAStatusThatCannotBeRead) {
  // There is no ErrMsg, so code 0 alone proves nothing. Entry 0 has a number and code 0; entry 2
  // has a number but code 9, which leaves it unknown with 73 kept.
  const BasketReply reply({0,
                           "<ErrCode>0</ErrCode><EntrustCount>3</EntrustCount><EntrustMsg0>0|0|71|0||0||1</EntrustMsg0>"
                           "<EntrustMsg1>0|0|0|0||0||2</EntrustMsg1><EntrustMsg2>0|0|73|0||9|no|3</EntrustMsg2>"},
                          3, GetServiceLibrary());
  EXPECT_EQ(Describe(reply.OutcomeOf(1)), "placed 71");
  EXPECT_EQ(Describe(reply.OutcomeOf(2)), "unknown");
  EXPECT_EQ(Describe(reply.OutcomeOf(3)), "unknown 73");
}

TEST(Reply, ARefusalWhoseTextShiftsItsPositionDoesNotOverruleAPlacedOrder) {
  // The '|' inside the first text moves a 2 into the position field, so that both entries seem to
  // speak for order 2.
  const BasketReply reply(
      {0,
       "<ErrCode>0</ErrCode><ErrMsg></ErrMsg><EntrustCount>2</EntrustCount>"
       "<EntrustMsg0>0|0|0|0||13|bad field|2|1</EntrustMsg0><EntrustMsg1>0|0|72|0||0||2</EntrustMsg1>"},
      2, GetServiceLibrary());
  EXPECT_EQ(Describe(reply.OutcomeOf(1)), "unknown");
  EXPECT_EQ(Describe(reply.OutcomeOf(2)), "placed 72");
}

TEST(Reply, AHugeCountCostsNothingAndTheFirstEntryOfAPositionCounts) {
  const BasketReply reply({0,
                           "<ErrCode>0</ErrCode><ErrMsg></ErrMsg><EntrustCount>2147483647</EntrustCount>"
                           "<EntrustMsg999>0|0|88|0||0||1</EntrustMsg999><EntrustMsg1>0|0|77|0||0||1</EntrustMsg1>"
                           "<EntrustMsg1000>0|0|99|0||0||3</EntrustMsg1000>"},
                          3, GetServiceLibrary());
  // Entries are numbered from 0 and positions from 1. EntrustMsg0 and EntrustMsg2 are missing
  // among the three expected, although positions 1 and 3 were both answered by other entries.
  EXPECT_THAT(reply.missing(), testing::ElementsAre(0, 2));
  EXPECT_EQ(Describe(reply.OutcomeOf(1)), "placed 77");
  EXPECT_EQ(Describe(reply.OutcomeOf(3)), "placed 99");
}

}  // namespace
}  // namespace reentrust
