#include "ui/qt/bit_button.h"

#include <QDialog>

namespace reentrust {

TQvBitBtn::TQvBitBtn(QWidget* parent) : PackWidget(parent) {
  setAutoDefault(false);  // as a dialog's default it would be clicked from elsewhere, without validating
  RepairLostRelease(this);
  connect(this, &QPushButton::clicked, this, &TQvBitBtn::EndDialog, Qt::QueuedConnection);
}

void TQvBitBtn::DoEnter() {
  if (EarlierControlsPass() && OnEnter) OnEnter();
}

void TQvBitBtn::KeyDown(int& key, Qt::KeyboardModifiers modifiers) {
  if (key == Qt::Key_Left) key = Qt::Key_Up;
  if (key == Qt::Key_Right) key = Qt::Key_Down;
  if (!MoveFocusOnArrow(key)) PackWidget::KeyDown(key, modifiers);
}

void TQvBitBtn::DefaultKey(QKeyEvent* event) {
  TypedCharacter(*event) == kEnter ? click() : PackWidget::DefaultKey(event);
}

bool TQvBitBtn::event(QEvent* event) {
  const bool alt_o = event->type() == QEvent::Shortcut && text().contains(ToQt("&O"), Qt::CaseInsensitive);
  return (alt_o && !EarlierControlsPass()) || PackWidget::event(event);
}

bool TQvBitBtn::EarlierControlsPass() { return ModalResult == mrCancel || ValidateEarlierControls(*this, true, false); }

void TQvBitBtn::EndDialog() {
  auto* dialog = qobject_cast<QDialog*>(window());
  if (dialog && ModalResult != mrNone) dialog->done(ModalResult == mrOk ? QDialog::Accepted : QDialog::Rejected);
}

}  // namespace reentrust
