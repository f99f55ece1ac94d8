// Win32 as the rules see it. A form is a top-level window that holds all of its controls directly, in tab order.
#pragma once

#include "platform/win32/system.h"
#include "ui/rules/widget.h"

namespace reentrust {

Widget ToWidget(HWND window);

// Makes `control` the one that validates `window`; null ends that, as must happen before either is destroyed.
void SetControl(HWND window, TBcWinControl* control);

}  // namespace reentrust
