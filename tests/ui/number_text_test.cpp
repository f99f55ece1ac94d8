/*
 * Fixes the exact results of the number, field and colour helpers at their edges: rounding,
 * unreadable input, double-byte characters and hues.
 */
#include "ui/rules/number_text.h"

#include <gtest/gtest.h>

#include "ui/rules/color.h"
#include "ui/rules/text_rules.h"

namespace reentrust {
namespace {

TEST(NumberText, GroupsDigitsAndNeverUsesAnExponent) {
  EXPECT_EQ(AddThousandSep("321"), "321");
  EXPECT_EQ(FormatMoney(false, -4321.5L), "-4,321.50");
  // Rounding carries through all the nines and opens a new group.
  EXPECT_EQ(FormatMoney(false, 999999.995L), "1,000,000.00");
  EXPECT_EQ(FormatMoney(false, 0.125L), "0.13");
  EXPECT_EQ(FormatMoney(true, 0), "0.000");
  // The 3 is an upper limit on decimals, so no zeros are appended.
  EXPECT_EQ(FormatNumber(3, -123456.5L), "-123,456.5");
  EXPECT_EQ(FormatNumber(2, 1000), "1,000");
  EXPECT_EQ(FormatNumber(0, 1000), "1,000");
  // The fraction is cut off, not rounded: .89 would otherwise give 322.
  EXPECT_EQ(FormatInteger(-7654321.89L), "-7,654,321");
  EXPECT_EQ(FormatInteger(9223372036854775807), "9,223,372,036,854,775,807");
}

TEST(NumberText, SpellsAnyTextInCapitalNumerals) {
  // Ten million million is already too large to spell and comes back as grouped digits. Text that
  // is no plain finite decimal gives the numeral for zero.
  const std::pair<const char*, const char*> cases[] = {
      {"1005", "壹仟零伍"},
      {"+0120000.", "壹拾贰万"},
      {"100000000", "壹亿"},
      {"1000000000001", "壹万亿零壹"},
      {".5", "零点伍"},
      {" -10.50 ", "负壹拾点伍零"},
      {"0", "零"},
      {"10000000000000", "10,000,000,000,000.00"},
      {"1.5e3", "壹仟伍佰"},
      {"123456789012345678e-15", "壹佰贰拾叁点肆伍陆柒捌玖"},
      {"", "零"},
      {"1.2.3", "零"},
      {"1.中", "零"},
      {"nan", "零"},
      {"0x1.fp3", "零"},
      {"1e99999", "零"},
  };
  for (const auto& [text, capital] : cases) EXPECT_EQ(NumToChineseCapital(text), capital) << text;
}

TEST(NumberText, TheToleranceFollowsOneSide) {
  // The same two numbers are unequal one way round and equal the other, so swapping the arguments
  // changes the answer.
  EXPECT_FALSE(FloatEqual(10, 10.000001L));
  EXPECT_TRUE(FloatEqual(10.000001L, 10));
  EXPECT_FALSE(FloatLess(5, 5.0000000001L));
  EXPECT_TRUE(FloatLess(5, 5.00001L));
}

TEST(GetField, NeverSplitsACharacter) {
  // In GBK, \x81 opens a two-byte character and takes the next | as its second byte; the | after
  // that ends the field.
  EXPECT_EQ(GetField("a|\x81||c", 1, '|'), "\x81|");
  EXPECT_EQ(GetField("a|b\x81", 1, '|'), "b\x81");
  EXPECT_EQ(GetField("a|b", 2, '|') + GetField("a|b", -1, '|'), "");
}

TEST(Color, SurvivesTheWayThroughHueAndBack) {
  // Red, green and blue each lead once, the fourth has red leading with more blue than green, and
  // the grey has no hue.
  for (const Rgb color : {Rgb{232, 125, 125}, {10, 200, 30}, {90, 20, 250}, {200, 10, 90}, {77, 77, 77}}) {
    EXPECT_EQ(HueSatLightToRgb(RgbToHueSatLight(color)), color);
  }
}

}  // namespace
}  // namespace reentrust
