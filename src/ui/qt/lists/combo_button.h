#pragma once

#include <QAbstractButton>
#include <QImage>

namespace reentrust {

// The check combo's drop button. It only draws itself: the combo acts on its mouse events.
class TComboButton final : public QAbstractButton {
 public:
  // The button is flat, and drawn from its own bitmaps, when the host executable has a manifest file beside it.
  explicit TComboButton(QWidget* combo);

  bool FlatLook() const { return flat_look_; }

 private:
  void paintEvent(QPaintEvent* event) override;

  const bool flat_look_;
  const QImage normal_;
  const QImage hot_;
  const QImage down_;
};

}  // namespace reentrust
