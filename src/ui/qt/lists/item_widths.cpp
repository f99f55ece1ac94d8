#include "ui/qt/lists/item_widths.h"

#include <algorithm>

#include "ui/qt/drawing.h"

namespace reentrust {

int CodeColumnWidth(const QFont& font, const ItemLines& lines, const ItemFormat& format) {
  return std::max(MaxFieldWidth(font, lines, format.ValueTextIndex, format.MaskChar), 20);
}

int CaptionColumnWidth(const QFont& font, const ItemLines& lines, const ItemFormat& format) {
  int widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, TextWidth(font, format.CaptionOf(line) + ' '));
  return widest;
}

}  // namespace reentrust
