// The badge that shows a developer how often a control has asked its OnValidate.
#pragma once

#include "ui/rules/color.h"
#include "ui/rules/geometry.h"
#include "ui/rules/widget.h"

namespace reentrust {

bool ShowValidCount();

// The fill, which tells how deep the widget lies in its form.
Rgb DepthColor(Widget widget);

// At the right edge of the client area, vertically centred.
Rect BadgeBox(Size client, Size text);

}  // namespace reentrust
