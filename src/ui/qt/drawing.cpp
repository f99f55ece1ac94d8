/*
 * Measures and paints GBK text, check marks and count badges for controls, with colours and
 * metrics from their palette, style and font. Widths rest on TextWidth, which converts text just
 * as the painting does, so measured columns fit what is drawn. Nothing is kept between calls.
 */
#include "ui/qt/drawing.h"

#include <QFontMetrics>
#include <QStyleOptionButton>
#include <algorithm>

#include "ui/qt/convert.h"
#include "ui/qt/toolkit.h"
#include "ui/rules/badge.h"
#include "ui/rules/text_rules.h"

namespace reentrust {

ItemStyle MeasureColor(const QPalette& palette, int index, bool selected, const TMeasureColorEvent& event) {
  ItemStyle style = {palette.color(selected ? QPalette::Highlight : QPalette::Base),
                     palette.color(selected ? QPalette::HighlightedText : QPalette::Text)};
  // The handler receives the palette's colours and edits them in place; what it leaves alone
  // stands.
  if (event) event(index, selected, style);
  return style;
}

QFont DialogFont() {
  QFont font(ToQt(kDialogFontName));
  // A size in pixels does not vary with the screen's logical DPI, as one in points would.
  font.setPixelSize(kDialogFontHeight);
  return font;
}

int TextWidth(const QFont& font, std::string_view text) { return QFontMetrics(font).horizontalAdvance(ToQt(text)); }

Size TextExtentPlus(const QFont& font, std::string_view text) {
  return {TextWidth(font, text) + 5, QFontMetrics(font).height() + 5};
}

int MaxFieldWidth(const QFont& font, std::span<const std::string> lines, int index, char delimiter) {
  // Stays 0 when there are no lines.
  int widest = 0;
  for (const std::string& line : lines)
    widest = std::max(widest, TextWidth(font, GetField(line, index, delimiter) + ' '));
  return widest;
}

void DrawCheckMark(QPainter& painter, const QWidget& control, const QRect& place, bool checked) {
  QStyleOptionButton mark;
  mark.initFrom(&control);
  mark.rect = place;
  // Focus and hover flags from initFrom are dropped, leaving just enabled and the mark itself.
  mark.state = (mark.state & QStyle::State_Enabled) | (checked ? QStyle::State_On : QStyle::State_Off);
  control.style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &mark, &painter, &control);
}

void DrawCheckLine(QPainter& painter, const QWidget& list, const QRect& place, const ItemStyle& style,
                   const CheckLine& line) {
  constexpr int kMarkSize = 13;
  constexpr int kAlignment = Qt::AlignVCenter | Qt::TextSingleLine;
  // The mark's column is not filled, so the line's background starts to the right of it.
  const QRect texts = place.adjusted(kMarkColumn, 0, 0, 0);
  painter.fillRect(texts, style.background);
  painter.setPen(style.text);
  painter.drawText(texts.adjusted(2, 0, 0, 0), kAlignment, ToQt(line.code));
  painter.drawText(texts.adjusted(2 + line.value_width, 0, 0, 0), kAlignment, ToQt(line.name));

  const int side = std::min(kMarkSize, place.height() - 1);
  DrawCheckMark(painter, list, {place.left() + 1, place.top() + (place.height() - side) / 2, side, side}, line.checked);
}

void DrawValidCount(QWidget& control, int count, int inset) {
  if (!ShowValidCount()) return;
  const Widget widget = ToWidget(&control);
  const bool tab_stop = widget.toolkit->IsTabStop(widget);
  const QString text = QString::number(count);
  // The inset narrows the area given to BadgeBox, which moves the badge clear of the right edge.
  const Size client = {control.width() - inset, control.height()};
  const QRect box = ToQt(BadgeBox(client, FromQt(control.fontMetrics().size(0, text))));

  QPainter painter(&control);
  painter.setPen(QPen(Qt::black, 1, tab_stop ? Qt::SolidLine : Qt::DotLine));
  painter.setBrush(tab_stop ? ToQt(DepthColor(widget)) : control.palette().color(QPalette::Dark));
  // An outline drawn by a one-pixel pen reaches one pixel beyond the rectangle's size.
  painter.drawRect(box.adjusted(0, 0, -1, -1));
  // White goes first, one pixel lower and further right, as a shadow under the black digits.
  painter.setPen(Qt::white);
  painter.drawText(box.translated(2, 2), text);
  painter.setPen(Qt::black);
  painter.drawText(box.translated(1, 1), text);
}

}  // namespace reentrust
