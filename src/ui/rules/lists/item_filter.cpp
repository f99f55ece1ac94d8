/*
 * Holds the items and one selection string that does not depend on what the filter shows. Load
 * must come first; it brings the combo's text to the form in which SetSelected adds and removes
 * codes. Results are rebuilt by walking the items, which puts the codes in item order and drops
 * those that no item has.
 */
#include "ui/rules/lists/item_filter.h"

#include <utility>

#include "support/text.h"

namespace reentrust {
namespace {

constexpr ItemFormat kFormat;

}  // namespace

void ItemFilter::Load(ItemLines lines, std::string_view text, bool multi_char_codes) {
  all_items_ = std::move(lines);
  multi_char_codes_ = multi_char_codes;
  // "1,2" becomes "1,2,", so that a further entry can simply be appended.
  selection_ = StrCat(text, CodeSeparator(multi_char_codes));
}

ItemLines ItemFilter::Matching(std::string_view filter, bool only_selected) const {
  ItemLines lines;
  for (const std::string& line : all_items_) {
    const bool passes =
        IsBlank(filter) || Contains(kFormat.CodeOf(line), filter) || Contains(kFormat.NameOf(line), filter);
    if (passes && (!only_selected || IsSelected(line))) lines.push_back(line);
  }
  return lines;
}

bool ItemFilter::IsSelected(std::string_view line) const {
  return HoldsCode(selection_, kFormat.CodeOf(line), multi_char_codes_);
}

void ItemFilter::SetSelected(std::string_view line, bool selected) {
  // An empty code never counts as selected, so adding one would only leave stray separators.
  if (kFormat.CodeOf(line).empty()) return;
  const std::string_view separator = CodeSeparator(multi_char_codes_);
  const std::string entry = StrCat(kFormat.CodeOf(line), separator);
  if (selected && !IsSelected(line)) selection_ += entry;
  // A typed text can name a code more than once.
  while (!selected && IsSelected(line)) {
    // The separator put in front shifts the text by one, so the position of the match is that of
    // the code itself in selection_: for 2 in "1,2," it is 2, and two bytes go.
    selection_.erase(Find(StrCat(separator, selection_, separator), StrCat(separator, entry)), entry.size());
  }
}

Complaint ItemFilter::CheckLength(std::string_view line, int max_text_length) const {
  if (max_text_length <= 0 || std::ssize(ResultText(kFormat.CodeOf(line))) <= max_text_length) return std::nullopt;
  return StrCat("控件选中总长度最长不允许超过", max_text_length, ",请减少选中项!");
}

std::string ItemFilter::GetResultText() const { return ResultText(""); }

std::string ItemFilter::ResultText(std::string_view added_code) const {
  std::string text;
  for (const std::string& line : all_items_) {
    const std::string code = kFormat.CodeOf(line);
    // The test for an empty code keeps an empty added_code from matching items that have no code.
    if (!IsSelected(line) && (code.empty() || code != added_code)) continue;
    StrAppend(text, text.empty() ? "" : CodeSeparator(multi_char_codes_), code);
  }
  return text;
}

}  // namespace reentrust
