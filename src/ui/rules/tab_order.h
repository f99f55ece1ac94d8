// Walks over the widgets of a form.
#pragma once

#include "ui/rules/widget.h"

namespace reentrust {

enum class Direction { kForward, kBackward };

// The widget itself when it is a frame, else its nearest ancestor that is one; or none.
Widget FindParentFrame(Widget widget);

// Also true for the widget itself.
bool IsChildOf(Widget ancestor, Widget widget);

// The widget after or before `current` on the form of `control` that can take the focus, going round and trying
// `current` last; or none. Without a `current` the walk starts at an end.
Widget FindNextTabControl(Widget control, Widget current, Direction direction, bool need_tab_stop);

// Gives the focus to what FindNextTabControl finds.
void SelectNextTabControl(Widget control, Widget current, Direction direction, bool need_tab_stop);

// True for a widget that does not validate.
bool ValidateControl(Widget widget);

}  // namespace reentrust
