#pragma once

#include "platform/win32/handle.h"

namespace reentrust {

// Gives a top-level window an owner, which it then stays in front of, while this object exists. The window outlives an
// owner that is destroyed meanwhile. One at a time, on the window's thread; `owner` may be null.
class ScopedOwner {
 public:
  ScopedOwner(HWND window, HWND owner);
  ~ScopedOwner();

 private:
  platform::Owned<HHOOK, UnhookWindowsHookEx> hook_;
};

}  // namespace reentrust
