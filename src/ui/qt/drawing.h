// Measuring and painting that the controls share.
#pragma once

#include <QFont>
#include <QPainter>
#include <QWidget>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "ui/rules/geometry.h"

namespace reentrust {

// How one line of a list is about to be drawn.
struct ItemStyle {
  QColor background;
  QColor text;
};

// Lets a list's owner choose the colours of a line.
using TMeasureColorEvent = std::function<void(int index, bool selected, ItemStyle& style)>;

// The palette's colours for a line, as `event` changes them.
ItemStyle MeasureColor(const QPalette& palette, int index, bool selected, const TMeasureColorEvent& event);

// The font of the pack's dialogs.
QFont DialogFont();

int TextWidth(const QFont& font, std::string_view text);

// The size of a text, and 5 more each way.
Size TextExtentPlus(const QFont& font, std::string_view text);

// The greatest width of one field and a blank over all lines.
int MaxFieldWidth(const QFont& font, std::span<const std::string> lines, int index, char delimiter);

// A check box without a caption, in the style of `control`.
void DrawCheckMark(QPainter& painter, const QWidget& control, const QRect& place, bool checked);

struct CheckLine {
  bool checked;
  std::string code;
  std::string name;
  int value_width;  // of the code column
};

inline constexpr int kMarkColumn = 15;

// One line of a check list: the mark in its column, then the code and the name in theirs.
void DrawCheckLine(QPainter& painter, const QWidget& list, const QRect& place, const ItemStyle& style,
                   const CheckLine& line);

// From a paint event: draws the badge, while badges are switched on, `inset` pixels from the right edge.
void DrawValidCount(QWidget& control, int count, int inset = 0);

}  // namespace reentrust
