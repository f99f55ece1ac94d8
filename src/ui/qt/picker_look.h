// The flat look of a date-time picker. Places are in the picker's own coordinates.
#pragma once

#include <QColor>
#include <QPainter>
#include <QWidget>

namespace reentrust {

enum TBorderStyle { bsNone, bsSingle };

// The drop button counts as the lower one.
enum class PickerButton { kNone, kUpper, kLower };

struct PickerColors {
  QColor BorderColor{190, 190, 190};
  QColor ButtonColor{Qt::white};
  QColor ButtonDownColor{Qt::white};
  QColor ButtonHotColor{Qt::white};
  QColor ArrowColor{211, 211, 211};  // of disabled arrows and of the check mark
};

struct ButtonState {
  PickerButton button = PickerButton::kNone;
  bool pressed = false;  // or else under the mouse

  bool operator==(const ButtonState&) const = default;
};

// The width of a combo box's drop button in the picker's style.
int MeasureButtonWidth(const QWidget& picker);

PickerButton ButtonAt(const QWidget& picker, QPoint point);
QRect CheckSquare(const QWidget& picker);

// Paints one picker, from its paint event.
class FlatPickerPainter {
 public:
  FlatPickerPainter(QWidget& picker, const PickerColors& colors);

  // The background too, so it comes first.
  void PaintBorder(TBorderStyle style);
  void PaintButtons(bool up_down, int button_width, ButtonState state);
  void PaintCheckBox(bool checked);

 private:
  QColor Fill(PickerButton button, ButtonState state) const;

  // The base lies at (x, y); the apex is `rise` below it.
  void PaintArrow(int x, int y, int rise);

  const QWidget& picker_;
  const PickerColors& colors_;
  QPainter painter_;
};

}  // namespace reentrust
