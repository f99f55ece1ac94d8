// The items of a check combo, and the rules that keep their checks and the combo's text in step.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/rules/lists/item_line.h"

namespace reentrust {

// An index must name an item.
class CheckItems : public ItemFormat {
 public:
  bool MultiCharCodes = false;  // the text separates its codes with commas

  const ItemLines& Items() const { return lines_; }
  int Count() const { return static_cast<int>(lines_.size()); }

  // Nothing is checked afterwards; the code mode stays.
  void SetItems(ItemLines lines);

  std::string GetItemCode(int index) const { return CodeOf(lines_[index]); }
  std::string GetItemKey(int index) const { return KeyOf(lines_[index]); }
  std::string GetItemCaption(int index) const { return CaptionOf(lines_[index]); }
  int IndexOfCode(std::string_view code) const;
  std::string AllCodes() const;

  // Turns `MultiCharCodes` on for a positive argument, and for 0 when a code or a key is longer than one byte.
  void UpdateMultiCharCodes(int known);
  bool HasLongKey() const;

  bool Checked(int index) const { return checks_[index]; }
  void SetChecked(int index, bool checked) { checks_[index] = checked; }
  void SetAllChecked(bool checked) { checks_.assign(lines_.size(), checked); }
  int CheckedCount() const;

  // Checks exactly the items that `text` names.
  void SyncChecksFromText(std::string_view text);

  // How many items `text` would check.
  int CountNamedBy(std::string_view text) const;

  // The codes, and the whole lines, of the checked items in item order.
  std::string GetCheckedText() const;
  std::string GetCheckedLines() const;

  // What the idle field shows in place of a lone code: that code and its caption.
  std::optional<std::string> Hint() const;

  // The item that a key points at when it is typed after `text`: the first unchecked one whose code holds the code
  // being typed, else the first whose caption's pinyin initials do; or kNoItem.
  int FindByKey(std::string_view text, char key) const;

  // The item whose whole code is `key`, unless `text` has that code already; or kNoItem.
  int FindNewCode(std::string_view text, char key) const;

  // The first line that holds the word being typed, when that may be Chinese; or kNoItem.
  int FindByWord(std::string_view text) const;

  // A comma can only follow a code.
  bool AcceptsComma(std::string_view text) const;

  // The lines as the filter dialog reads them: the code, a bar and the name come first.
  ItemLines LinesForFilter() const;

 private:
  std::string JoinChecked(bool whole_lines) const;

  ItemLines lines_;
  std::vector<bool> checks_;
};

// What follows the last comma.
std::string_view LastWord(std::string_view text);

bool ContainsDigit(std::string_view text);

// A Chinese input method sends a full-width comma; it and the other full-width forms count as a comma.
constexpr bool IsComma(std::string_view character) { return character == "," || character.starts_with('\xA3'); }

}  // namespace reentrust
