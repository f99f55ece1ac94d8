// The check combo's list and mouse.
#include <QApplication>
#include <QMouseEvent>
#include <QScreen>

#include "ui/qt/lists/check_combo.h"
#include "ui/qt/lists/item_widths.h"
#include "ui/rules/lists/list_layout.h"

namespace reentrust {
namespace {

constexpr int kTooNarrow = 20;

bool IsPress(const QEvent& event) {
  return event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick;
}

}  // namespace

void Tqvcheckcombo::DropDown() {
  if (DroppedDown() || width() <= kTooNarrow) return;
  if (OnDropDown) OnDropDown();
  list_.setFont(font());
  list_.setGeometry(ListBounds());
  list_.show();
  qApp->installEventFilter(this);
  TakeFocus();
}

QRect Tqvcheckcombo::ListBounds() {
  ValueWidth = CodeColumnWidth(font(), Items(), *this);
  const int columns = ValueWidth + CaptionColumnWidth(font(), Items(), *this);
  const QSize size(
      AutoGridSize ? CheckListWidth({columns, Count() > DropDownCount, width(), max_drop_down_width_}) : width(),
      CheckListHeight(Count(), DropDownCount, list_.ItemHeight()));
  const QPoint origin = mapToGlobal(QPoint());
  return {{origin.x(), CheckListTop(origin.y(), height(), size.height(), screen()->geometry().bottom() + 1)}, size};
}

// The text is rewritten first: the new one may start a search, which would drop a hidden list down again.
void Tqvcheckcombo::CloseUp() {
  Update();
  list_.hide();
  qApp->removeEventFilter(this);
}

void Tqvcheckcombo::OpenAtFirstItem() {
  DropDown();
  Update();
  list_.SetItemIndex(0);
}

void Tqvcheckcombo::ToggleItem(int index) {
  if (index == kNoItem || ReadOnly()) return;
  SetChecked(index, !Checked(index));
  ShowChecks();
  end(false);
}

void Tqvcheckcombo::PressButton() {
  if (!DroppedDown()) TakeFocus();
  if (window()->focusWidget() != this) return;  // an earlier control has kept it
  button_.setDown(true);
  button_.repaint();
  DroppedDown() ? CloseUp() : OpenAtFirstItem();
  button_.setDown(false);
}

// A press on the field or the button that is dragged into the list ends as a click there. Returns whether the event
// was the list's.
bool Tqvcheckcombo::ForwardMouseToList(const QEvent& event) {
  const bool dragging = event.type() == QEvent::MouseMove || event.type() == QEvent::MouseButtonRelease;
  return dragging && DroppedDown() && list_.FollowMouse(static_cast<const QMouseEvent&>(event));
}

// Whether something happens elsewhere that the open list must not outlast.
bool Tqvcheckcombo::CancelsMode(QObject* receiver, const QEvent& event) const {
  if (event.type() == QEvent::Move || event.type() == QEvent::Hide) return receiver == window();
  const auto* pressed = IsPress(event) ? qobject_cast<QWidget*>(receiver) : nullptr;
  return pressed && pressed != this && pressed->window() != &list_ && !dynamic_cast<const TComboButton*>(pressed);
}

// The type is tested first, because children announce themselves here while the list is not yet or no longer there.
bool Tqvcheckcombo::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip && DroppedDown()) return true;
  if (event->type() == QEvent::Wheel && DroppedDown()) return QApplication::sendEvent(list_.viewport(), event);
  return ForwardMouseToList(*event) || PackWidget::event(event);
}

// Watches the button always, and the whole application while the list is down.
bool Tqvcheckcombo::eventFilter(QObject* receiver, QEvent* event) {
  if (receiver == &button_ && IsPress(*event)) {
    if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) PressButton();
    return true;
  }
  if (CancelsMode(receiver, *event)) CloseUp();
  return receiver == &button_ && ForwardMouseToList(*event);
}

}  // namespace reentrust
