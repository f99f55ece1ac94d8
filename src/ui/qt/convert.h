// Between the module's values and Qt's.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <string>
#include <string_view>

#include "platform/gbk.h"
#include "ui/rules/color.h"
#include "ui/rules/geometry.h"

namespace reentrust {

// Strings outside Qt are GBK bytes, so text passes through UTF-8 in both directions. Lengths do
// not carry over: a common Chinese character is two bytes in GBK but one QChar here, and positions
// must be converted as text.
inline QString ToQt(std::string_view gbk) { return QString::fromStdString(platform::GbkToUtf8(gbk)); }
inline QColor ToQt(Rgb color) { return {color.red, color.green, color.blue}; }
inline QRect ToQt(Rect rect) { return {rect.left, rect.top, rect.width, rect.height}; }
inline QSize ToQt(Size size) { return {size.width, size.height}; }

inline std::string ToGbk(const QString& text) { return platform::Utf8ToGbk(text.toStdString()); }
inline Size FromQt(QSize size) { return {size.width(), size.height()}; }

}  // namespace reentrust
