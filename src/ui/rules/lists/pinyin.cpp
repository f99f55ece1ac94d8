/*
 * Looks up pinyin initials in fixed tables that hold three bytes for each character. The lead byte
 * and the half of the trail byte pick a table; row and column then give the offset directly,
 * without a search through the entries. GetPinyinInitials walks a text and joins the first letter
 * of each lookup.
 */
#include "ui/rules/lists/pinyin.h"

#include <algorithm>
#include <optional>

#include "platform/gbk.h"

namespace reentrust {
namespace {

#include "ui/rules/lists/pinyin_tables.inc"

constexpr int kEntrySize = 3;

// The two halves of a lead byte's characters: trail bytes A1 to FE, and 40 to A0 without 7F.
enum class Half { kUpper, kLower };

constexpr int RowLength(Half half) { return half == Half::kUpper ? 94 : 96; }

std::optional<int> Column(Half half, int trail) {
  if (half == Half::kUpper) return trail >= 0xA1 && trail <= 0xFE ? std::optional(trail - 0xA1) : std::nullopt;
  if (trail < 0x40 || trail > 0xA0 || trail == 0x7F) return std::nullopt;
  // Closes the gap left by 7F: 7E is column 62 and 80 is column 63.
  return trail - (trail < 0x7F ? 0x40 : 0x41);
}

struct Table {
  int first_lead;
  int last_lead;
  Half half;
  std::string_view entries;
};

constexpr Table kTables[] = {
    {0xB0, 0xD7, Half::kUpper, kLevel1},        //
    {0xD8, 0xF7, Half::kUpper, kLevel2},        //
    {0x81, 0xA0, Half::kUpper, kRegion3Upper},  //
    {0x81, 0xA0, Half::kLower, kRegion3Lower},  //
    {0xB0, 0xFD, Half::kLower, kRegion4},
};

// Ties the size of each table to its lead byte range, so that an index computed in GetCharPinyin
// stays inside the entries.
static_assert(std::ranges::all_of(kTables, [](const Table& table) {
  return std::ssize(table.entries) == (table.last_lead - table.first_lead + 1) * RowLength(table.half) * kEntrySize;
}));

}  // namespace

std::string GetCharPinyin(std::string_view character, bool first_only) {
  if (character.size() != 2) return std::string(character);
  const int lead = static_cast<unsigned char>(character[0]);
  for (const Table& table : kTables) {
    const std::optional<int> column = Column(table.half, static_cast<unsigned char>(character[1]));
    if (lead < table.first_lead || lead > table.last_lead || !column) continue;
    // In the first table B1 A2 gives 1 * 94 + 1 = 95, so its entry starts at byte 285.
    const int index = (lead - table.first_lead) * RowLength(table.half) + *column;
    const std::string_view entry = table.entries.substr(index * kEntrySize, kEntrySize);
    // The search for a blank starts at 1, so an entry of blanks yields one blank; an entry without
    // a blank is taken whole.
    return std::string(entry.substr(0, first_only ? 1 : entry.find(' ', 1)));
  }
  return std::string(character);
}

std::string GetPinyinInitials(std::string_view text) {
  std::string initials;
  for (std::size_t i = 0; i < text.size(); i += platform::CharSize(text, i)) {
    initials += GetCharPinyin(text.substr(i, platform::CharSize(text, i)), true);
  }
  // Takes out the blanks of characters without a reading and the text's own spaces alike.
  std::erase(initials, ' ');
  return initials;
}

}  // namespace reentrust
