#include "ui/qt/lists/popup_grid.h"

#include <QMouseEvent>

namespace reentrust {

class TPopupGrid::LinePainter final : public QAbstractItemDelegate {
 public:
  explicit LinePainter(TPopupGrid* list) : QAbstractItemDelegate(list), list_(*list) {}

 private:
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {0, list_.ItemHeight()}; }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int row = index.row();
    const CheckItems& items = list_.items_;
    // The colours are those of a list that has the focus, since the keys act on this one.
    QPalette colors = option.palette;
    colors.setCurrentColorGroup(QPalette::Active);
    DrawCheckLine(*painter, list_, option.rect,
                  MeasureColor(colors, row, row == list_.ItemIndex(), list_.measure_color_),
                  {items.Checked(row), items.GetItemCode(row), items.GetItemCaption(row), list_.value_width_});
  }

  TPopupGrid& list_;
};

TPopupGrid::TPopupGrid(QWidget* combo, const CheckItems& items, const int& value_width,
                       const TMeasureColorEvent& measure_color)
    : QListView(combo), items_(items), value_width_(value_width), measure_color_(measure_color) {
  setWindowFlags(Qt::ToolTip);
  setFocusPolicy(Qt::NoFocus);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setViewportMargins(0, 3, 0, 3);  // with the frame, what the height leaves over from whole rows
  setBackgroundRole(QPalette::Base);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setUniformItemSizes(true);
  setItemDelegate(new LinePainter(this));
  setModel(&rows_);
}

bool TPopupGrid::FollowMouse(const QMouseEvent& event) {
  const QPoint point = viewport()->mapFromGlobal(event.globalPosition().toPoint());
  const QModelIndex item = viewport()->rect().contains(point) ? indexAt(point) : QModelIndex();
  const bool released = event.type() == QEvent::MouseButtonRelease && event.button() == Qt::LeftButton;
  if (!item.isValid() || !(released || event.buttons().testFlag(Qt::LeftButton))) return false;
  setCurrentIndex(item);
  if (released) OnClickItem(item.row());
  return true;
}

bool TPopupGrid::viewportEvent(QEvent* event) {
  const auto* mouse = dynamic_cast<QMouseEvent*>(event);
  if (mouse) FollowMouse(*mouse);
  return mouse || event->type() == QEvent::ToolTip || QListView::viewportEvent(event);
}

}  // namespace reentrust
