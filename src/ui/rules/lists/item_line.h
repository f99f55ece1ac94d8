// The lines of the list controls: "code|name|...". A field that a line lacks is empty.
#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <vector>

namespace reentrust {

using ItemLines = std::vector<std::string>;

inline constexpr int kNoItem = -1;

// The lowest index of `lines` for which `matches` holds, or kNoItem.
int FirstItem(const ItemLines& lines, std::predicate<int> auto matches) {
  for (int i = 0; i < std::ssize(lines); ++i) {
    if (matches(i)) return i;
  }
  return kNoItem;
}

// How a control reads its lines.
struct ItemFormat {
  char MaskChar = '|';
  int ValueTextIndex = 0;        // the field that is the code
  int ValueSecondTextIndex = 0;  // when 1 or more, the field shown in brackets before the name

  std::string KeyOf(std::string_view line) const;
  std::string CodeOf(std::string_view line) const;
  std::string NameOf(std::string_view line) const;
  std::string CaptionOf(std::string_view line) const;
};

// Whether `code` is chosen in `text`: one of its comma-separated codes or, without commas, anywhere in it. An empty
// code never is.
bool HoldsCode(std::string_view text, std::string_view code, bool multi_char_codes);

// What stands between two codes of such a text.
constexpr std::string_view CodeSeparator(bool multi_char_codes) { return multi_char_codes ? "," : ""; }

// What the operator is told on choosing more than `limit` items.
std::string ItemLimitMessage(int limit);

}  // namespace reentrust
