#pragma once

#include <QListView>
#include <QStandardItemModel>
#include <functional>

#include "ui/qt/drawing.h"
#include "ui/rules/lists/check_items.h"

namespace reentrust {

// The check combo's list: a topmost window that never takes the focus. It shows the combo's items and changes none.
class TPopupGrid final : public QListView {
 public:
  // All four are the combo's and outlive the list.
  TPopupGrid(QWidget* combo, const CheckItems& items, const int& value_width, const TMeasureColorEvent& measure_color);

  // The left button was released over an item.
  std::function<void(int index)> OnClickItem;

  // For new items.
  void Reload() { rows_.setRowCount(items_.Count()); }

  int ItemIndex() const { return currentIndex().row(); }
  void SetItemIndex(int index) { setCurrentIndex(rows_.index(index, 0)); }
  int ItemHeight() const { return fontMetrics().height(); }

  // Takes a mouse event of any widget: the left button makes the item under it current, and its release clicks it.
  // Returns whether there was such an item.
  bool FollowMouse(const QMouseEvent& event);

 private:
  class LinePainter;

  bool viewportEvent(QEvent* event) override;

  const CheckItems& items_;
  const int& value_width_;
  const TMeasureColorEvent& measure_color_;
  QStandardItemModel rows_{0, 1};  // empty: only their number matters
};

}  // namespace reentrust
