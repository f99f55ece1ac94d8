#include "support/text.h"

#include <gmock/gmock.h>

namespace reentrust {
namespace {

TEST(Text, WritesNumbers) {
  EXPECT_EQ(StrCat(100.0, ' ', 10.5, ' ', 0.1 + 0.2, ' ', -0.0, ' ', UINT32_MAX, ' ', INT64_MIN),
            "100 10.5 0.3 0 4294967295 -9223372036854775808");
  const std::pair<Fixed, const char*> cases[] = {
      {{12.34, 4}, "12.3400"},   {{1.00005, 4}, "1.0001"}, {{9.99995, 4}, "10.0000"},          {{-0.125, 2}, "-0.13"},
      {{-0.00001, 4}, "0.0000"}, {{2.5, 0}, "3"},          {{1e15, 2}, "1000000000000000.00"},
  };
  for (const auto& [number, expected] : cases) EXPECT_EQ(StrCat(number), expected);
}

TEST(Text, ReadsOnlyWholeNumbersThatFit) {
  EXPECT_EQ(ParseInt32("  -7"), -7);
  EXPECT_EQ(ParseInt32("+7"), 7);
  for (const char* text : {"", "12a", "1.0", "+-1", "2147483648"}) EXPECT_EQ(ParseInt32(text), std::nullopt) << text;
  EXPECT_EQ(ParseDouble("nan"), std::nullopt);
}

TEST(Text, NeverMatchesInsideACharacter) {
  EXPECT_THAT(Split("a\x96\x7C|b|", '|'), testing::ElementsAre("a\x96\x7C", "b", ""));
  EXPECT_EQ(Find("\x81\x61"
                 "a",
                 "a"),
            2u);
  EXPECT_FALSE(Contains("撤补", "\xB7\xB2"));
  EXPECT_FALSE(Contains("撤补", "\xB3"));
  EXPECT_EQ(LeadingChars("a撤补", 4), "a撤");
}

TEST(Text, TruncEpsForgivesARemainder) {
  const std::pair<double, std::int64_t> cases[] = {{0.29 * 100, 29}, {2.99, 2}, {-2.5, -2}, {5e12, 5'000'000'000'000}};
  for (const auto& [value, expected] : cases) EXPECT_EQ(TruncEps(value), expected);
  EXPECT_THROW(TruncEps(1e19), std::range_error);
}

}  // namespace
}  // namespace reentrust
