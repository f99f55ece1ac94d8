#include "ui/qt/picker_look.h"

#include <QStyleOptionComboBox>

namespace reentrust {
namespace {

constexpr int kBorder = 2;
constexpr int kUsualButtonWidth = 17;
constexpr QColor kGrey(128, 128, 128);
constexpr QColor kDisabledFace(236, 233, 216);

QRect Inside(const QRect& rect, int margin) { return rect.adjusted(margin, margin, -margin, -margin); }

// What drawRect needs for an outline that stays within `rect`.
QRect Outline(const QRect& rect) { return rect.adjusted(0, 0, -1, -1); }

}  // namespace

int MeasureButtonWidth(const QWidget& picker) {
  QStyleOptionComboBox combo;
  combo.initFrom(&picker);
  const int width = picker.style()->subControlRect(QStyle::CC_ComboBox, &combo, QStyle::SC_ComboBoxArrow).width();
  return width > 0 ? width : kUsualButtonWidth;
}

PickerButton ButtonAt(const QWidget& picker, QPoint point) {
  QRect column = Inside(picker.rect(), kBorder);
  column.setLeft(column.right() + 1 - kUsualButtonWidth);
  if (!column.contains(point)) return PickerButton::kNone;
  return point.y() < picker.height() / 2 ? PickerButton::kUpper : PickerButton::kLower;
}

QRect CheckSquare(const QWidget& picker) {
  const bool wide = picker.width() >= 2 * picker.height() - 8;
  const int side = (wide ? picker.height() : (picker.width() + 8) / 2) - 9;
  return {kBorder + 2, kBorder + (wide ? 2 : (picker.height() - 1 - side) / 2 - 1), side, side};
}

FlatPickerPainter::FlatPickerPainter(QWidget& picker, const PickerColors& colors)
    : picker_(picker), colors_(colors), painter_(&picker) {}

void FlatPickerPainter::PaintBorder(TBorderStyle style) {
  const QWidget* parent = picker_.parentWidget();
  painter_.setPen(style == bsSingle || !parent ? colors_.BorderColor : parent->palette().color(QPalette::Window));
  painter_.setBrush(picker_.palette().base());
  painter_.drawRect(Outline(picker_.rect()));
}

// The buttons reach under the border, which cuts off their outer edges.
void FlatPickerPainter::PaintButtons(bool up_down, int button_width, ButtonState state) {
  const int height = picker_.height();
  const QRect column(picker_.width() - button_width - kBorder, 1, button_width + kBorder, height - 2);
  const int arrow_left = column.left() + column.width() / 2 - 3;
  painter_.save();
  painter_.setClipRect(Inside(picker_.rect(), 1));
  painter_.setPen(colors_.BorderColor);
  painter_.setBrush(Fill(PickerButton::kLower, state));
  if (up_down) {
    painter_.drawRect(column.left(), height / 2, column.width(), height);
    painter_.setBrush(Fill(PickerButton::kUpper, state));
    painter_.drawRect(column.left(), 0, column.width(), height / 2);
    const int half = height / 2 - kBorder;
    PaintArrow(arrow_left, kBorder + half / 2, -3);
    PaintArrow(arrow_left, kBorder + half + half / 2, 3);
  } else {
    painter_.drawRoundedRect(Outline(column.adjusted(-1, -1, 0, 1)), 3, 3);
    PaintArrow(arrow_left, kBorder + column.height() / 2 - 3, 3);
  }
  painter_.restore();
}

void FlatPickerPainter::PaintCheckBox(bool checked) {
  const QRect square = CheckSquare(picker_);
  const int ring = square.width() < 24 ? 1 : (square.width() - 24) / 16 * 2 + 3;
  const QRect face = Inside(square, 1 + ring);
  painter_.setPen(colors_.BorderColor);
  painter_.setBrush(colors_.ButtonColor);
  painter_.drawRect(Outline(square));
  painter_.fillRect(face, picker_.isEnabled() ? picker_.palette().color(QPalette::Base) : kDisabledFace);
  if (!checked) return;
  const auto at = [&](double x, double y) { return QPointF(face.topLeft()) + QPointF(x, y) * face.width(); };
  painter_.setPen(QPen(picker_.isEnabled() ? colors_.ArrowColor : kGrey, face.width() / 4.0));
  painter_.setRenderHint(QPainter::Antialiasing);
  painter_.drawPolyline(QPolygonF({at(0.15, 0.5), at(0.4, 0.75), at(0.85, 0.25)}));
}

QColor FlatPickerPainter::Fill(PickerButton button, ButtonState state) const {
  if (state.button != button) return colors_.ButtonColor;
  return state.pressed ? colors_.ButtonDownColor : colors_.ButtonHotColor;
}

void FlatPickerPainter::PaintArrow(int x, int y, int rise) {
  const auto triangle = [&](const QColor& color, int apex) {
    painter_.setPen(color);
    painter_.setBrush(color);
    painter_.drawPolygon(QPolygon({QPoint(x, y), QPoint(x + 6, y), QPoint(x + 3, y + apex)}));
  };
  if (!picker_.isEnabled()) triangle(Qt::white, rise > 0 ? 2 * rise : rise);
  triangle(picker_.isEnabled() ? kGrey : colors_.ArrowColor, rise);
}

}  // namespace reentrust
