/*
 * Finds list lines by a typed prefix or by pinyin initials, and keeps the search text for boxes
 * without an edit field.
 */
#include "ui/rules/lists/combo_search.h"

#include "support/text.h"
#include "ui/rules/lists/first_letters.h"

namespace reentrust {
namespace {

constexpr platform::Tick kPause = 500;

bool Begins(std::string_view text, std::string_view start) { return Find(text, start) == 0; }

}  // namespace

int FindLine(const ItemLines& lines, std::string_view typed) {
  const std::string lower = ToLower(typed);
  return FirstItem(lines, [&](int i) { return Begins(ToLower(lines[i]), lower); });
}

int FindItem(const ItemLines& lines, std::string_view typed, char mask_char, bool pinyin_search) {
  const std::string initials = GetFirstLetters(typed);
  return FirstItem(lines, [&](int i) {
    const std::string& line = lines[i];
    const std::string name = mask_char == '\0' ? line : ItemFormat{mask_char}.NameOf(line);
    // Only the initials ignore case, as GetFirstLetters turns both sides to upper case: "zg"
    // becomes "ZG".
    return Begins(line, typed) || Begins(name, typed) ||
           (pinyin_search && MatchInitials(initials, GetFirstLetters(name)));
  });
}

std::string_view Completion(std::string_view line, std::string_view typed) {
  // Unlike FindLine this respects case, so "AB" stays as typed when it has found "abc". The result
  // is a view of one of the arguments.
  return Begins(line, typed) ? line : typed;
}

void TypeAhead::KeyAt(platform::Tick now) {
  // Drops the old search, so call this before adding the new key to the text.
  if (now - last_key_time_ >= kPause) search_text_.clear();
  last_key_time_ = now;
}

void TypeAhead::DropLastCharacter() {
  std::size_t last = 0;
  // Walks from the start because a GBK trail byte, seen from the end, can look like a lead byte or
  // ASCII.
  for (std::size_t i = 0; i < search_text_.size(); i += platform::CharSize(search_text_, i)) last = i;
  search_text_.resize(last);
}

}  // namespace reentrust
