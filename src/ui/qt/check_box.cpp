#include "ui/qt/check_box.h"

namespace reentrust {

void TQvCheckBox::ResetValid() {
  ForgetSavedValue();
  ValueControl::ResetValid();
}

void TQvCheckBox::KeyPress(std::string& character) {
  ValueControl::KeyPress(character);
  AdvanceOnEnter(character);
  if (RestoreOnEscape(character)) character.clear();
}

void TQvCheckBox::KeyDown(int& key, Qt::KeyboardModifiers modifiers) {
  if (!MoveFocusOnArrow(key)) PackWidget::KeyDown(key, modifiers);
}

std::string TQvCheckBox::Value() const { return std::to_string(checkState()); }

void TQvCheckBox::RestoreValue(const std::string& value) { setCheckState(Qt::CheckState(std::stoi(value))); }

void TQvCheckBox::Reject() {
  ResetValid();
  TakeFocus();
}

}  // namespace reentrust
