// The widths of a list's two columns.
#pragma once

#include <QFont>

#include "ui/rules/lists/item_line.h"

namespace reentrust {

int CodeColumnWidth(const QFont& font, const ItemLines& lines, const ItemFormat& format);
int CaptionColumnWidth(const QFont& font, const ItemLines& lines, const ItemFormat& format);

}  // namespace reentrust
