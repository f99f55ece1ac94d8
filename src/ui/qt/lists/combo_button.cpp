/*
 * Draws the drop button in one of two looks, chosen once at construction by whether a manifest
 * file lies beside the executable. The flat look paints one of three bitmaps, all made from a
 * single character drawing with different colours; the other look is left to the Qt style.
 */
#include "ui/qt/lists/combo_button.h"

#include <QStyleOptionButton>
#include <QStylePainter>
#include <filesystem>
#include <iterator>
#include <string_view>

#include "platform/process.h"

namespace reentrust {
namespace {

// The three bitmaps share one drawing: a corner, the border, the face's light and shade, and the arrow.
constexpr std::string_view kInks = " o.:#";
// Each character must occur in kInks, as its position there picks the colour, and all rows must be
// as wide as the first.
constexpr std::string_view kDrawing[] = {
    " ooooooooooooo ",  //
    "o.............o",  //
    "o.............o",  //
    "o.............o",  //
    "o.............o",  //
    "o...#.....#...o",  //
    "o..###...###..o",  //
    "o...###.###...o",  //
    "o::::#####::::o",  //
    "o:::::###:::::o",  //
    "o::::::#::::::o",  //
    "o:::::::::::::o",  //
    "o:::::::::::::o",  //
    "o:::::::::::::o",  //
    "o:::::::::::::o",  //
    " ooooooooooooo ",
};

using Colors = QRgb[kInks.size()];
// The colours stand in the order of kInks: "#" is at position 4 and takes the last one.
constexpr Colors kBtn = {0xFFFFFF, 0x9AA8BC, 0xEEF2F8, 0xDCE3EE, 0x3C4A60};
constexpr Colors kBtnHot = {0xFFFFFF, 0x4A8AD0, 0xE6F3FF, 0xC4E1FB, 0x1C4478};
constexpr Colors kBtnDown = {0xFFFFFF, 0x2C5E9A, 0x8FB8E4, 0xA8CBEF, 0x102C52};

QImage Bitmap(const Colors& colors) {
  QImage bitmap(kDrawing[0].size(), std::size(kDrawing), QImage::Format_RGB888);
  for (int y = 0; y < bitmap.height(); ++y) {
    for (int x = 0; x < bitmap.width(); ++x) bitmap.setPixelColor(x, y, colors[kInks.find(kDrawing[y][x])]);
  }
  return bitmap;
}

bool HostHasManifest() {
  std::error_code unreadable;
  // The suffix is added to the full name, so app.exe gives app.exe.manifest. An error counts as no
  // manifest instead of throwing.
  return std::filesystem::exists(platform::ExecutablePath() += ".manifest", unreadable);
}

}  // namespace

TComboButton::TComboButton(QWidget* combo)
    : QAbstractButton(combo),
      flat_look_(HostHasManifest()),
      normal_(Bitmap(kBtn)),
      hot_(Bitmap(kBtnHot)),
      down_(Bitmap(kBtnDown)) {
  resize(flat_look_ ? normal_.size() : QSize(17, 15));
  // A click must not take the keyboard from the field.
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::ArrowCursor);
  // Makes Qt repaint as the mouse enters or leaves, without which hot_ could appear late.
  setAttribute(Qt::WA_Hover);
}

void TComboButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  // Pressed wins over hovered, and a disabled button under the mouse stays normal.
  if (flat_look_) return painter.drawImage(rect(), isDown() ? down_ : underMouse() && isEnabled() ? hot_ : normal_);

  QStyleOptionButton option;
  option.initFrom(this);
  option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
  painter.drawPrimitive(QStyle::PE_PanelButtonCommand, option);
  painter.drawPrimitive(QStyle::PE_IndicatorArrowDown, option);
}

}  // namespace reentrust
