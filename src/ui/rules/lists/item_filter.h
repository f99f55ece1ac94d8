// What the check combo's filter dialog knows: all items, and which are chosen, whether the filter shows them or not.
#pragma once

#include <string>
#include <string_view>

#include "ui/rules/lists/item_line.h"
#include "ui/rules/text_rules.h"

namespace reentrust {

// Its lines are "code|name|...".
class ItemFilter {
 public:
  // `text` is the combo's: the codes that are chosen at first.
  void Load(ItemLines lines, std::string_view text, bool multi_char_codes);

  const ItemLines& AllItems() const { return all_items_; }

  // The lines whose code or name holds `filter`; a blank filter passes all.
  ItemLines Matching(std::string_view filter, bool only_selected) const;

  bool IsSelected(std::string_view line) const;
  void SetSelected(std::string_view line, bool selected);

  // The refusal, when choosing `line` too would make the combo's text longer than `max_text_length`; 0 is no limit.
  Complaint CheckLength(std::string_view line, int max_text_length) const;

  // The chosen codes in item order, as the combo writes them.
  std::string GetResultText() const;

 private:
  // The result text with the items of `added_code` chosen as well.
  std::string ResultText(std::string_view added_code) const;

  ItemLines all_items_;
  bool multi_char_codes_ = false;
  std::string selection_;  // the chosen codes, each followed by the separator
};

}  // namespace reentrust
