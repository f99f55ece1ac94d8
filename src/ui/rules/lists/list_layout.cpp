/*
 * Computes sizes and positions of the lists from the measurements passed in and keeps no state.
 */
#include "ui/rules/lists/list_layout.h"

#include <algorithm>

namespace reentrust {
namespace {

constexpr int kCheckMarkWidth = 15;
constexpr int kScrollBarWidth = 15;
constexpr int kBorder = 1;

}  // namespace

int ComboListWidth(const DropDownMeasures& measures) {
  const int margin = 5 + (measures.scrolls ? kScrollBarWidth : 0);
  const int width = measures.columns_width + margin;
  // The control's width wins over max_width: columns of 200 with a scroll bar need 220, a bound of
  // 150 cuts that to 150, and a control of 180 raises it to 180.
  return std::max(measures.max_width == 0 ? width : std::min(width, measures.max_width), measures.control_width);
}

int CheckListWidth(DropDownMeasures measures) {
  // Added before the bound is applied, so max_width takes the check marks into account.
  measures.columns_width += kCheckMarkWidth;
  return ComboListWidth(measures);
}

int CheckListHeight(int item_count, int drop_down_count, int item_height) {
  // An empty list keeps the height of one row.
  return item_height * std::max(std::min(item_count, drop_down_count), 1) + 8;
}

int CheckListTop(int control_top, int control_height, int list_height, int screen_bottom) {
  const int below = control_top + control_height;
  return below + list_height > screen_bottom ? control_top - list_height : below;
}

int CheckComboMinHeight(int text_height, int default_text_height) {
  // Two text heights of 12 give 4 + 12 + 3 + 1 = 20.
  return 4 * kBorder + text_height + std::min(text_height, default_text_height) / 4 + 1;
}

int FilterGrowth(int widest_line, int character_width, int list_width) {
  // A widest line of 700, characters of 12 and a list of 400 give 600 - 370 = 230.
  return std::max(std::min(widest_line, 50 * character_width) - (list_width - 30), 0);
}

}  // namespace reentrust
