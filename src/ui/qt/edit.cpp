/*
 * Joins a Qt line edit to the pack's input rules. Keys pass through OnPreKeyDown, focus moves and
 * value steps before ordinary handling, and pastes from shortcut, menu and middle button all end
 * in Paste. The rules read the text in three parts around the selection and write back through the
 * small overrides. A child panel shows the big number and goes when the focus does.
 */
#include "ui/qt/edit.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QScreen>

#include "ui/qt/drawing.h"
#include "ui/qt/edit_menu.h"

namespace reentrust {

// The big-number popup. It never takes the focus, and a press anywhere but on its edit hides it.
class TUnitPanel final : public QLabel {
 public:
  explicit TUnitPanel(QWidget* edit) : QLabel(edit, Qt::ToolTip) {
    QPalette colors;
    colors.setColor(QPalette::Window, ToQt(kBigNumberBackground));
    colors.setColor(QPalette::WindowText, ToQt(kBigNumberText));
    setPalette(colors);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setAlignment(Qt::AlignCenter);
    setIndent(0);
  }

 private:
  // The filter sees the whole application's events, so it is installed only while the panel shows.
  void showEvent(QShowEvent*) override { qApp->installEventFilter(this); }
  void hideEvent(QHideEvent*) override { qApp->removeEventFilter(this); }

  bool eventFilter(QObject* receiver, QEvent* event) override {
    // Qt also sends a press to the native window object, which is no widget. Without that test a
    // press on the edit itself would hide the panel.
    if (event->type() == QEvent::MouseButtonPress && receiver->isWidgetType() && receiver != parent()) hide();
    // The press still reaches the control it was meant for.
    return false;
  }
};

TQvEdit::TQvEdit(QWidget* parent) : PackWidget(parent), unit_panel_(new TUnitPanel(this)) {
  setAcceptDrops(false);  // a drop would bypass the filters
  RepairLostRelease(this);
}

void TQvEdit::PasteFromClipboard() { Paste(ToGbk(QApplication::clipboard()->text())); }

void TQvEdit::KeyDown(int& key, Qt::KeyboardModifiers modifiers) {
  if (OnPreKeyDown) OnPreKeyDown(key, modifiers);
  // A key set to 0 counts as dealt with, so OnPreKeyDown can swallow one.
  if (key == 0 || MoveFocusOnArrow(key)) return;
  if (key == Qt::Key_Right) {
    StepValue(Direction::kForward);
  } else if (key == Qt::Key_Left) {
    // Left is swallowed only if the value stepped; Right is passed on either way.
    if (StepValue(Direction::kBackward)) key = 0;
  } else {
    PackWidget::KeyDown(key, modifiers);
  }
}

void TQvEdit::DefaultKey(QKeyEvent* event) {
  // Qt's own paste would insert the text without the filter.
  event->matches(QKeySequence::Paste) ? PasteFromClipboard() : PackWidget::DefaultKey(event);
}

void TQvEdit::keyReleaseEvent(QKeyEvent* event) {
  UpdateBigNumber();
  PackWidget::keyReleaseEvent(event);
}

void TQvEdit::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::MiddleButton) return PackWidget::mouseReleaseEvent(event);
  Paste(ToGbk(QApplication::clipboard()->text(QClipboard::Selection)));
}

void TQvEdit::contextMenuEvent(QContextMenuEvent* event) {
  ShowEditMenu(*this, event->globalPos(), [this] { PasteFromClipboard(); });
}

void TQvEdit::focusOutEvent(QFocusEvent* event) {
  PackWidget::focusOutEvent(event);
  HideBigNumber();
}

void TQvEdit::paintEvent(QPaintEvent* event) {
  PackWidget::paintEvent(event);
  DrawValidCount(*this, ValidateCount());
}

EditText TQvEdit::TextAroundSelection() const {
  // selectionStart is -1 without a selection, hence the caret. With "cd" selected in "abcdef" the
  // parts are "ab", "cd" and "ef"; with the caret at 2 they are "ab", "" and "cdef".
  const int start = hasSelectedText() ? selectionStart() : cursorPosition();
  return {ToGbk(text().left(start)), ToGbk(selectedText()), ToGbk(text().mid(start + selectionLength()))};
}

void TQvEdit::SetColor(std::optional<Rgb> color) {
  QPalette colors = palette();
  // No colour means the application's own base colour, not the one set before.
  colors.setColor(QPalette::Base, color ? ToQt(*color) : QApplication::palette().color(QPalette::Base));
  setPalette(colors);
}

void TQvEdit::PopUpBigNumber(const std::string& caption) {
  const QPoint corner = mapToGlobal(QPoint());
  const QRect desktop = screen()->geometry();
  unit_panel_->setFont(font());
  unit_panel_->setText(ToQt(caption));
  unit_panel_->setGeometry(
      ToQt(PlaceBigNumber(BigNumPos, {corner.x(), corner.y(), width(), height()}, TextExtentPlus(font(), caption),
                          {desktop.right() + 1, desktop.bottom() + 1})));
  unit_panel_->show();
}

void TQvEdit::HideBigNumber() { unit_panel_->hide(); }

}  // namespace reentrust
