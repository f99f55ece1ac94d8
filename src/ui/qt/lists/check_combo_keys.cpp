// The check combo's keyboard.
#include <algorithm>

#include "ui/qt/lists/check_combo.h"
#include "ui/qt/lists/filter_dialog.h"

namespace reentrust {
namespace {

bool IsLetterOrDigit(char key) {
  return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z');
}

}  // namespace

// Backspace and Delete are left to the field, which removes whole characters.
void Tqvcheckcombo::KeyPress(std::string& character) {
  if (character == kEnter) {
    Enter();
    character.clear();
  } else if (ReadOnly()) {
    character.clear();
  } else if (character == kEscape) {
    Escape(character);
  } else if (character == " ") {
    if (DroppedDown()) ToggleItem(list_.ItemIndex());
    character.clear();
  } else if (IsComma(character)) {
    character = AcceptsComma(Text()) ? "," : "";
  } else if (IsLetterOrDigit(character[0]) && !TypeCode(character[0])) {
    character.clear();
  }
}

void Tqvcheckcombo::Enter() {
  if (DroppedDown()) {
    CloseUp();
    selectAll();
  } else if (ZEditMode() != emNormal) {
    Update();
    MoveFocus(Direction::kForward);
  }
}

void Tqvcheckcombo::Escape(std::string& character) {
  if (ZEditMode() == emNormal && SavedValue()) SetText(*SavedValue());
  if (DroppedDown()) {
    CloseUp();
    selectAll();
    character.clear();
  } else {
    Control::KeyPress(character);
    if (ZEditMode() == emNormal) character.clear();  // or it would cancel the dialog too
  }
}

// Points the list at the item that the key leads to. Returns whether the key may be typed.
bool Tqvcheckcombo::TypeCode(char key) {
  DropDown();
  const int index = MultiCharCodes ? FindByKey(Text(), key) : FindNewCode(Text(), key);
  if (index != kNoItem) list_.SetItemIndex(index);
  return MultiCharCodes || index != kNoItem;
}

void Tqvcheckcombo::KeyDown(int& key, Qt::KeyboardModifiers modifiers) {
  if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
    ListKey(key, modifiers == Qt::AltModifier);
  } else if (modifiers == Qt::ControlModifier) {
    if (ControlKey(key)) key = 0;
  } else if (key == Qt::Key_Escape && !DroppedDown()) {
    PackWidget::KeyDown(key, modifiers);
  }
}

void Tqvcheckcombo::ListKey(int& key, bool alt) {
  if (!alt && !DroppedDown()) {
    MoveFocusOnArrow(key);
    return;
  }
  if (!DroppedDown()) {
    OpenAtFirstItem();
  } else if (!alt && Count() > 0) {
    const int step = key == Qt::Key_Up || key == Qt::Key_PageUp ? -1 : 1;
    list_.SetItemIndex(std::clamp(list_.ItemIndex() + step, 0, Count() - 1));
  }
  key = 0;
}

// Returns whether the key, pressed with Ctrl, is one of the combo's own.
bool Tqvcheckcombo::ControlKey(int key) {
  switch (key) {
    case Qt::Key_A:
    case Qt::Key_D:
      if (ReadOnly() || !DroppedDown()) return key == Qt::Key_D;  // on some systems the field would delete for it
      SetAllChecked(key == Qt::Key_A);
      ShowChecks();
      return true;
    case Qt::Key_F:
      Filter();
      return true;
    case Qt::Key_L:
      CloseUp();
      DropDown();
      return true;
    default:
      return false;
  }
}

void Tqvcheckcombo::Filter() {
  CloseUp();
  TfrmChkcmCondition& dialog = GetChkcmConditionForm();
  dialog.ItemLimit = ItemLimit;
  dialog.MaxTextLength = MaxLength;
  dialog.ChargeCount = ChargeCount;
  dialog.LoadItems(LinesForFilter(), Text(), MultiCharCodes);
  if (!dialog.ShowModal(*window())) return;
  const std::string before = Text();
  SetText(dialog.GetResultText());
  EnforceItemLimit(before);  // Change leaves it out while the focus is still on its way back
}

}  // namespace reentrust
