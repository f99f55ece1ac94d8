/*
 * Keeps a list of item lines with one check flag each and converts between those flags and the
 * combo's text. SyncChecksFromText sets the flags from a text and JoinChecked writes a text from
 * the flags; both depend on MultiCharCodes, so that mode has to be settled first. The Find methods
 * turn a typed key or word into an item index and change nothing.
 */
#include "ui/rules/lists/check_items.h"

#include <algorithm>
#include <utility>

#include "support/text.h"
#include "ui/rules/lists/pinyin.h"

namespace reentrust {

void CheckItems::SetItems(ItemLines lines) {
  lines_ = std::move(lines);
  // Also resizes checks_ to the new lines, so it must follow the move; the other methods index
  // both vectors alike.
  SetAllChecked(false);
}

int CheckItems::IndexOfCode(std::string_view code) const {
  return FirstItem(lines_, [&](int i) { return GetItemCode(i) == code; });
}

std::string CheckItems::AllCodes() const {
  std::string codes;
  for (const std::string& line : lines_) codes += CodeOf(line);
  return codes;
}

void CheckItems::UpdateMultiCharCodes(int known) {
  const auto long_code = [&](int i) { return GetItemCode(i).size() > 1; };
  // A negative argument changes nothing, and no argument turns the mode off. Sizes are in bytes,
  // so a code of one two-byte character counts as long.
  if (known > 0 || (known == 0 && (HasLongKey() || FirstItem(lines_, long_code) != kNoItem))) MultiCharCodes = true;
}

bool CheckItems::HasLongKey() const {
  return FirstItem(lines_, [&](int i) { return GetItemKey(i).size() > 1; }) != kNoItem;
}

int CheckItems::CheckedCount() const { return static_cast<int>(std::count(checks_.begin(), checks_.end(), true)); }

void CheckItems::SyncChecksFromText(std::string_view text) {
  // Without commas a code matches anywhere in the text: "13" checks the items 1, 3 and 13.
  for (int i = 0; i < Count(); ++i) checks_[i] = HoldsCode(text, GetItemCode(i), MultiCharCodes);
}

int CheckItems::CountNamedBy(std::string_view text) const {
  const auto named = [&](const std::string& line) { return HoldsCode(text, CodeOf(line), MultiCharCodes); };
  return static_cast<int>(std::ranges::count_if(lines_, named));
}

std::string CheckItems::GetCheckedText() const { return JoinChecked(false); }

std::string CheckItems::GetCheckedLines() const { return JoinChecked(true); }

std::string CheckItems::JoinChecked(bool whole_lines) const {
  std::string text;
  for (int i = 0; i < Count(); ++i) {
    const std::string part = whole_lines ? lines_[i] : GetItemCode(i);
    // Empty codes are skipped so that no two separators meet. Codes 1 and 3 give "1,3", or "13"
    // without commas.
    if (!checks_[i] || part.empty()) continue;
    StrAppend(text, text.empty() ? "" : CodeSeparator(MultiCharCodes), part);
  }
  return text;
}

std::optional<std::string> CheckItems::Hint() const {
  const std::string line = GetCheckedLines();
  const ItemFormat bars = {'|', ValueTextIndex, ValueSecondTextIndex};
  // With exactly one item checked, the joined lines are that single line.
  if (CheckedCount() != 1 || !Contains(line, "|")) return std::nullopt;
  return StrCat(Trim(bars.CodeOf(line)), "  ", bars.CaptionOf(line));
}

int CheckItems::FindByKey(std::string_view text, char key) const {
  const std::string word = StrCat(LastWord(text), key);
  const int by_code = FirstItem(lines_, [&](int i) { return !checks_[i] && Contains(GetItemCode(i), word); });
  if (by_code != kNoItem) return by_code;
  const std::string upper = ToUpper(word);
  return FirstItem(
      lines_, [&](int i) { return !checks_[i] && Contains(ToUpper(GetPinyinInitials(GetItemCaption(i))), upper); });
}

int CheckItems::FindNewCode(std::string_view text, char key) const {
  const std::string code(1, key);
  return Contains(text, code) ? kNoItem : IndexOfCode(code);
}

int CheckItems::FindByWord(std::string_view text) const {
  const std::string_view word = LastWord(text);
  // Chinese characters take two bytes, so a word of odd length cannot consist of them alone; two
  // ASCII letters still pass.
  if (word.empty() || word.size() % 2 != 0 || ContainsDigit(word)) return kNoItem;
  return FirstItem(lines_, [&](int i) { return Contains(lines_[i], word); });
}

bool CheckItems::AcceptsComma(std::string_view text) const { return MultiCharCodes && !LastWord(text).empty(); }

ItemLines CheckItems::LinesForFilter() const {
  // The filter takes field 0 as the code and field 1 as the name. Lines already in that shape go
  // out whole; others are rebuilt and lose their further fields.
  if (MaskChar == '|' && ValueTextIndex == 0) return lines_;
  ItemLines lines;
  for (const std::string& line : lines_) lines.push_back(StrCat(CodeOf(line), '|', NameOf(line)));
  return lines;
}

std::string_view LastWord(std::string_view text) { return Split(text, ',').back(); }

bool ContainsDigit(std::string_view text) { return text.find_first_of("0123456789") != text.npos; }

}  // namespace reentrust
