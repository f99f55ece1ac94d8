// Sizes and places of the lists that drop down and of the filter dialog, in pixels.
#pragma once

namespace reentrust {

struct DropDownMeasures {
  int columns_width;  // of the codes and the captions together
  bool scrolls;       // there are more items than rows
  int control_width;
  int max_width;  // 0 for no bound
};

// The combo box's list; the check combo's has its check marks besides. Neither is narrower than its control.
int ComboListWidth(const DropDownMeasures& measures);
int CheckListWidth(DropDownMeasures measures);

int CheckListHeight(int item_count, int drop_down_count, int item_height);

// Below the control, or above it when the screen ends first.
int CheckListTop(int control_top, int control_height, int list_height, int screen_bottom);

// The check combo's least height, from the text heights of its font and of the default font.
int CheckComboMinHeight(int text_height, int default_text_height);

// By how much the filter dialog widens so that its list shows the widest line, up to 50 Chinese characters.
int FilterGrowth(int widest_line, int character_width, int list_width);

}  // namespace reentrust
