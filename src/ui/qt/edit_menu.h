#pragma once

#include <QLineEdit>
#include <functional>

namespace reentrust {

// Runs the menu of a text field at a point of the screen. It is the pack's own because Qt's is in English, unless the
// whole host is given a translator. `paste` is what its paste does.
void ShowEditMenu(QLineEdit& field, QPoint place, const std::function<void()>& paste);

}  // namespace reentrust
