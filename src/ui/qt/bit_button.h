#pragma once

#include <QPushButton>

#include "ui/qt/pack_widget.h"

namespace reentrust {

enum TModalResult { mrNone, mrOk, mrCancel };

// A button that validates the controls before it when it is entered, in every mode, and when Alt+O reaches it. One
// mouse press clicks it at most once, also when the release was lost; the keyboard always does.
class TQvBitBtn : public PackWidget<QPushButton, Control> {
 public:
  explicit TQvBitBtn(QWidget* parent = nullptr);

  // How a click ends the button's dialog, once the click's handlers have run. A cancelling button validates nothing.
  TModalResult ModalResult = mrNone;

  bool Validate() override { return true; }
  void DoEnter() override;

 protected:
  void KeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
  void DefaultKey(QKeyEvent* event) override;
  bool event(QEvent* event) override;

 private:
  bool EarlierControlsPass();
  void EndDialog();
};

}  // namespace reentrust
