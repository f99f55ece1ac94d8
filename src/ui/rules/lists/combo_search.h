// How the combo box finds an item from what the operator types.
#pragma once

#include <string>
#include <string_view>

#include "platform/clock.h"
#include "ui/rules/lists/item_line.h"

namespace reentrust {

// The first line that begins with `typed`, in either case; or kNoItem.
int FindLine(const ItemLines& lines, std::string_view typed);

// The first line that begins with `typed`, or whose name does or, with `pinyin_search`, whose name's initials do; or
// kNoItem. With a `mask_char` of 0 the whole line is the name.
int FindItem(const ItemLines& lines, std::string_view typed, char mask_char, bool pinyin_search);

// What an edit field shows once `typed` has found `line`.
std::string_view Completion(std::string_view line, std::string_view typed);

// The keys typed in quick succession into a combo box without an edit field.
class TypeAhead {
 public:
  // Notes a key. After a pause of 500 ms or more it starts a new search.
  void KeyAt(platform::Tick now);

  const std::string& SearchText() const { return search_text_; }
  void SetSearchText(std::string_view text) { search_text_ = text; }
  void DropLastCharacter();

 private:
  std::string search_text_;
  platform::Tick last_key_time_ = 0;
};

}  // namespace reentrust
