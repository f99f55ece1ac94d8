/*
 * Tests the rules behind the list controls without a window: searching, turning text into checks
 * and back, filtering, and sizing the popup. Texts are GBK, where the second byte of a character
 * can equal a letter and two neighbours can contain a third character across their border. Many
 * cases use such characters to show that comparisons go by whole characters. Results that name
 * codes are expected in item order, whatever the order in the text.
 */
#include <gmock/gmock.h>

#include "ui/rules/lists/check_items.h"
#include "ui/rules/lists/combo_search.h"
#include "ui/rules/lists/item_filter.h"
#include "ui/rules/lists/list_layout.h"

namespace reentrust {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// 丄 ends in the byte of 'A', and 泄 is the second byte of 中 followed by the first of 国.
static_assert(std::string_view("丄")[1] == 'A' && std::string_view("中国").substr(1, 2) == "泄");

// The lines must be in place before UpdateMultiCharCodes. When they all have one-character codes
// the text is a plain run such as AC; one longer code makes it a list with commas.
CheckItems Items(ItemLines lines) {
  CheckItems items;
  items.SetItems(std::move(lines));
  items.UpdateMultiCharCodes(0);
  return items;
}

TEST(ComboSearch, FindsByLineNameAndInitials) {
  const ItemLines lines = {"sh|上海", "zg1|招商", "601|中国平安", "602|亍国"};
  // FindLine compares the start of the whole line and ignores case, so it finds zg1. FindItem
  // looks at the name after the separator, where ZG can match only as the initials of 中国平安.
  EXPECT_EQ(FindLine(lines, "ZG"), 1);
  EXPECT_EQ(FindItem(lines, "ZG", '|', false), kNoItem);
  EXPECT_EQ(FindItem(lines, "中国", '|', false), 2);
  EXPECT_EQ(FindItem(lines, "ZG", '|', true), 2);
  // 亍 has no known first letter and so matches any, here q. That is also why the half character
  // below ends at row 3.
  EXPECT_EQ(FindItem(lines, "qg", '|', true), 3);
  // Without a separator the whole line is the name.
  EXPECT_EQ(FindItem({"北京", "上海"}, "sh", '\0', true), 1);
  EXPECT_EQ(FindItem(lines, std::string_view("中", 1), '|', true), 3);  // half of 中 does not begin 中国平安
}

TEST(ComboSearch, APauseStartsANewSearch) {
  TypeAhead typed;
  // The count passes zero 256 ticks after this value, so the pause must be taken as an unsigned
  // difference, not by comparing two times.
  const platform::Tick start = 0xFFFF'FF00;  // the count wraps on the way
  typed.KeyAt(start);
  typed.SetSearchText("a中丄");
  typed.KeyAt(start + 499);
  typed.DropLastCharacter();
  EXPECT_EQ(typed.SearchText(), "a中");
  // This is 999 after the first key but 500 after the last one, and the last one is what counts;
  // 499 was still the same search.
  typed.KeyAt(start + 999);
  EXPECT_EQ(typed.SearchText(), "");
  typed.DropLastCharacter();
  EXPECT_EQ(typed.SearchText(), "");
}

TEST(CheckItems, RewritesATextToTheKnownCodesInItemOrder) {
  // X and 9 are unknown and dropped. The second byte of 丄 must not check A, nor may the lone byte
  // at the end check anything. The text 12 means the item 12 and not 1 and 2.
  const struct {
    ItemLines lines;
    const char* text;
    const char* rewritten;
  } cases[] = {
      {{"A|甲", "B|乙", "C|丙"}, "CXA", "AC"},
      {{"A|甲", "B|乙"}, "丄B\x81", "B"},
      {{"1|甲", "12|乙", "2|丙"}, "12,9,", "12"},
      {{"1|甲", "12|乙", "2|丙"}, "2,1", "1,2"},
  };
  for (const auto& [lines, text, rewritten] : cases) {
    CheckItems items = Items(lines);
    items.SyncChecksFromText(text);
    EXPECT_EQ(items.GetCheckedText(), rewritten);
  }
}

TEST(CheckItems, ReadsTheCodeAndTheCaptionFromTheGivenFields) {
  CheckItems items;
  // Fields count from 0, so the first line has the code AA and the second caption 沪. Missing
  // fields are empty: 3|丙 has no code, and BB shows empty brackets in its hint.
  items.ValueTextIndex = 2;
  items.ValueSecondTextIndex = 3;
  items.SetItems({"1|甲|AA|沪", "2|乙|BB", "3|丙"});
  items.UpdateMultiCharCodes(0);
  EXPECT_EQ(items.AllCodes(), "AABB");
  EXPECT_THAT(items.LinesForFilter(), ElementsAre("AA|甲", "BB|乙", "|丙"));

  // A hint exists only when exactly one item is checked; a trailing comma does not matter.
  const std::pair<const char*, std::optional<std::string>> hints[] = {
      {"AA", "AA  (沪)甲"}, {"BB,", "BB  ()乙"}, {"AA,BB", std::nullopt}, {"", std::nullopt}};
  for (const auto& [text, hint] : hints) {
    items.SyncChecksFromText(text);
    EXPECT_EQ(items.Hint(), hint);
  }
}

TEST(CheckItems, SearchesTheWordAfterTheLastComma) {
  CheckItems items = Items({"10|中国平安", "pa1|浦发", "110|泄洪"});
  // The key is joined to the word before the search: pa finds the code pa1, while PA finds the
  // initials of 平安 inside 中国平安.
  EXPECT_EQ(items.FindByKey("p", 'a'), 1);
  EXPECT_EQ(items.FindByKey("P", 'A'), 0);
  items.SetChecked(0, true);
  // Item 0 is checked and passed over, so 10 goes on to 110, and zg finds nothing because 中国平安 was
  // its only match.
  EXPECT_EQ(items.FindByKey("10,1", '0'), 2);
  EXPECT_EQ(items.FindByKey("10,z", 'g'), kNoItem);

  // A Chinese word is looked up here; plain digits or letters find nothing, although 10 and p
  // occur in the lines.
  EXPECT_EQ(items.FindByWord("10,泄"), 2);
  EXPECT_EQ(items.FindByWord("10"), kNoItem);
  EXPECT_EQ(items.FindByWord("p"), kNoItem);
}

TEST(ItemFilter, HiddenLinesStayChosen) {
  ItemFilter filter;
  filter.Load({"1|中国", "12|泄洪", "2|美国|泄"}, "2,12,2", true);
  // The bytes of 泄 also lie across 中国, which must not match, and the third field of the last line
  // is not searched.
  EXPECT_THAT(filter.Matching("泄", false), ElementsAre("12|泄洪"));
  EXPECT_THAT(filter.Matching(" ", true), ElementsAre("12|泄洪", "2|美国|泄"));
  EXPECT_THAT(filter.Matching("中", true), IsEmpty());
  // The line is given without its third field and still clears code 2, which the text had named
  // twice.
  filter.SetSelected("2|美国", false);
  filter.SetSelected("1|中国", true);
  EXPECT_EQ(filter.GetResultText(), "1,12");
}

TEST(ItemFilter, RemovesACodeAndNoByteOfAnotherCharacter) {
  ItemFilter filter;
  // Removing A as a byte would cut 丄 in half; the two codes that stay are put in item order.
  filter.Load({"A|甲", "丄|乙", "C|丙"}, "C丄A", false);
  filter.SetSelected("A|甲", false);
  EXPECT_EQ(filter.GetResultText(), "丄C");
}

TEST(ItemFilter, MeasuresTheTextThatTheComboWouldGet) {
  // The comma counts: 1,12 and 123456 make 4 + 1 + 6 = 11. From 9,12,12 only 12 is kept, so adding
  // 1 gives 4 characters. A limit of 0 refuses nothing.
  const struct {
    std::string_view text;
    std::string_view line;
    int limit;
    bool refused;
  } cases[] = {
      // No comma comes before the first code, and the text keeps neither an unknown code nor a repeated one.
      {"", "123456|丙", 6, false},      {"", "1234567|丁", 6, true},     {"", "1234567|丁", 0, false},
      {"1,12", "123456|丙", 11, false}, {"1,12", "123456|丙", 10, true}, {"9,12,12", "1|甲", 4, false},
  };
  for (const auto& [text, line, limit, refused] : cases) {
    ItemFilter filter;
    filter.Load({"1|甲", "12|乙", "123456|丙", "1234567|丁"}, text, true);
    EXPECT_EQ(filter.CheckLength(line, limit).has_value(), refused) << text << " + " << line << " in " << limit;
  }

  // One-character codes are joined without commas, so CA and B need 3.
  ItemFilter filter;
  filter.Load({"A|甲", "B|乙", "C|丙"}, "CA", false);
  EXPECT_EQ(filter.CheckLength("B|乙", 3), std::nullopt);
  EXPECT_EQ(filter.CheckLength("B|乙", 2), "控件选中总长度最长不允许超过2,请减少选中项!");
}

TEST(ListLayout, WidthsStayBetweenTheControlAndTheBound) {
  // From 100 the combo's list gets 5 more and the check list 20, and a true flag adds 15: 100 + 5
  // + 15 = 120. The control's own width wins over the bound, as 350 does over 300, and a bound of
  // 0 means none.
  const struct {
    DropDownMeasures measures;
    int combo;
    int check;
  } cases[] = {
      {{100, false, 80, 300}, 105, 120}, {{100, true, 80, 300}, 120, 135},  {{100, true, 200, 300}, 200, 200},
      {{400, true, 80, 300}, 300, 300},  {{400, true, 350, 300}, 350, 350}, {{400, true, 80, 0}, 420, 435},
  };
  for (const auto& [measures, combo, check] : cases) {
    EXPECT_EQ(ComboListWidth(measures), combo);
    EXPECT_EQ(CheckListWidth(measures), check);
  }
  // The first number plus 30 is set against 385: 355 just fits, 400 needs 45 more, and growth ends
  // at 245.
  EXPECT_EQ(FilterGrowth(355, 12, 385), 0);
  EXPECT_EQ(FilterGrowth(400, 12, 385), 45);
  EXPECT_EQ(FilterGrowth(9000, 12, 385), 245);
}

TEST(ListLayout, ThePopupHasARowAtLeastAndStaysOnTheScreen) {
  // No rows still give the height of one, 16 + 8. Twenty rows are cut to eight: 8 * 16 + 8 = 136.
  EXPECT_EQ(CheckListHeight(0, 8, 16), 24);
  EXPECT_EQ(CheckListHeight(20, 8, 16), 136);
  // 479 + 21 + 100 ends exactly at 600 and stays below. One pixel lower it would not fit, so the
  // popup goes above, at 480 - 100 = 380.
  EXPECT_EQ(CheckListTop(479, 21, 100, 600), 500);
  EXPECT_EQ(CheckListTop(480, 21, 100, 600), 380);
}

}  // namespace
}  // namespace reentrust
