// Qt as the rules see it. A form is a window; its tab order is Qt's focus chain; a widget that takes the focus by click
// alone is no tab stop.
#pragma once

#include <QWidget>

#include "ui/rules/widget.h"

namespace reentrust {

// The container that bounds validation in emValidFrame.
class ValidationFrame : public QWidget {
 public:
  using QWidget::QWidget;
};

Widget ToWidget(const QWidget* widget);

// Runs the focus protocol on `form` for as long as it lives. Asking again changes nothing.
void WatchFocus(QWidget* form);

}  // namespace reentrust
