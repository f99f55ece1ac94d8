/*
 * Checks the two lookups of pinyin initials for GBK text: one gives a character's possible
 * readings in lower case, the other a single capital letter or an underscore. The tests try the
 * edges of the tables, run through all byte pairs with a high lead byte, and compare the lookups
 * with each other. Blanks, other characters and a cut-off last byte have cases of their own.
 */
#include "ui/rules/lists/pinyin.h"

#include <gmock/gmock.h>

#include "support/text.h"
#include "ui/rules/lists/first_letters.h"

namespace reentrust {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

// Builds a character from its two bytes, for pairs that cannot be written as a literal or are
// reached by counting.
std::string Pair(int lead, int trail) { return {static_cast<char>(lead), static_cast<char>(trail)}; }

TEST(Pinyin, GivesTheCustomaryReadingFirst) {
  EXPECT_THAT(GetCharPinyin("行", false), StartsWith("xh"));
  EXPECT_THAT(GetCharPinyin("重", false), StartsWith("zc"));
  EXPECT_EQ(GetCharPinyin("单", false), "dcs");
  // The flag keeps only the first reading.
  EXPECT_EQ(GetCharPinyin("单", true), "d");
  EXPECT_EQ(GetCharPinyin("中", false), "z");
}

TEST(Pinyin, FindsTheCornersOfEveryTable) {
  EXPECT_EQ(GetPinyinInitials("啊座"), "az");
  EXPECT_EQ(GetPinyinInitials("亍齄"), "cz");
  EXPECT_EQ(GetPinyinInitials("仭狛"), "rb");
  EXPECT_EQ(GetPinyinInitials("丂亊亐仩"), "ksyc");  // the middle two have the trail bytes 7E and 80
  EXPECT_EQ(GetPinyinInitials("癅龥" + Pair(0xFD, 0xA0)), "lyl");
}

TEST(Pinyin, KnowsNearlyEveryCharacter) {
  int known = 0;
  int unknown = 0;
  for (int lead = 0x80; lead <= 0xFF; ++lead) {
    for (int trail = 0; trail <= 0xFF; ++trail) {
      const std::string initials = GetCharPinyin(Pair(lead, trail), false);
      // A pair that comes back unchanged is in no table and is not counted.
      if (initials == Pair(lead, trail)) continue;
      // The letters i, u and v are left out because no pinyin syllable starts with them.
      ++(initials.find_first_not_of("abcdefghjklmnopqrstwxyz") == initials.npos ? known : unknown);
    }
  }
  // The total of 20336 is exact, so a table that lost or gained an entry fails here; up to ten
  // entries may have no reading.
  EXPECT_EQ(known + unknown, 3760 + 3008 + 3008 + 3072 + 7488);
  EXPECT_LE(unknown, 10);
}

TEST(Pinyin, KeepsWhatIsNotChineseAndDropsBlanks) {
  EXPECT_EQ(GetPinyinInitials("ST 中国（a股）"), "STzg（ag）");
  EXPECT_EQ(GetPinyinInitials("  " + Pair(0xD7, 0xFA)), "");
  // Three bytes hold 中 and the first half of 国, which must be passed on and not read past the end.
  EXPECT_EQ(GetPinyinInitials(std::string_view("中国", 3)), "z\xB9");
}

TEST(FirstLetters, GivesOneLetterForEachCharacter) {
  EXPECT_EQ(GetFirstLetters("啊澳芭哦沤啪匝座"), "AABOOPZZ");
  EXPECT_EQ(GetFirstLetters("st中1"), "STZ1");
  EXPECT_EQ(GetFirstLetters("亍，"), "__");
  // A trail byte that fits no table still uses up the pair, giving one underscore and no stray a.
  EXPECT_EQ(GetFirstLetters(Pair(0xB2, 'a')), "_");
  EXPECT_EQ(GetFirstLetters(std::string_view("中国", 3)), "Z\xB9");
}

TEST(FirstLetters, AgreesWithTheDictionaryOnEveryCommonCharacter) {
  // There are 94 characters to a lead byte, so the index runs from B0 A1 to D7 F9. The single
  // letter needs to be only one of the readings, not the first.
  for (int index = 0; index < 3755; ++index) {
    const std::string character = Pair(0xB0 + index / 94, 0xA1 + index % 94);
    EXPECT_THAT(ToUpper(GetCharPinyin(character, false)), HasSubstr(GetFirstLetters(character))) << index;
  }
}

TEST(FirstLetters, AnUnknownLetterMatchesAny) {
  // An underscore on either side matches, and the typed letters need to be only a beginning. An
  // underscore does not stand for a missing letter, so ZG_ fails against ZG.
  EXPECT_TRUE(MatchInitials("ZG", "Z_Y"));
  EXPECT_TRUE(MatchInitials("_G", "ZG"));
  EXPECT_TRUE(MatchInitials("", "ZG"));
  EXPECT_FALSE(MatchInitials("ZG_", "ZG"));
  EXPECT_FALSE(MatchInitials("ZH", "ZG"));
}

}  // namespace
}  // namespace reentrust
