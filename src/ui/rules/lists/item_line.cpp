/*
 * Cuts the fields out of a list line at MaskChar and tests whether a code is chosen in a text.
 */
#include "ui/rules/lists/item_line.h"

#include "support/text.h"
#include "ui/rules/text_rules.h"

namespace reentrust {

std::string ItemFormat::KeyOf(std::string_view line) const { return GetField(line, 0, MaskChar); }

std::string ItemFormat::CodeOf(std::string_view line) const { return GetField(line, ValueTextIndex, MaskChar); }

std::string ItemFormat::NameOf(std::string_view line) const { return GetField(line, 1, MaskChar); }

std::string ItemFormat::CaptionOf(std::string_view line) const {
  if (ValueSecondTextIndex < 1) return NameOf(line);
  // With an index of 2, "01|Name|X" reads "(X)Name".
  return StrCat('(', GetField(line, ValueSecondTextIndex, MaskChar), ')', NameOf(line));
}

bool HoldsCode(std::string_view text, std::string_view code, bool multi_char_codes) {
  // An empty code would otherwise be found in any text.
  if (code.empty()) return false;
  // The outer commas let the first and last codes match like inner ones. With commas 1 is not in
  // "11,2"; without them it is in "11".
  return multi_char_codes ? InSet(code, StrCat(',', text, ',')) : Contains(text, code);
}

std::string ItemLimitMessage(int limit) { return StrCat("选择项不允许超过", limit, "项"); }

}  // namespace reentrust
