#pragma once

#include "reentrust/abi.h"

namespace reentrust {

// The settings dialog as the task knows it. It lives on the user-interface thread.
class SettingsDialog {
 public:
  virtual ~SettingsDialog() = default;

  // Returns when the operator has closed it; the thread's messages keep flowing meanwhile. `parent` may be 0. Errors
  // are shown to the operator, not thrown.
  virtual void ShowModal(WindowHandle parent) = 0;
};

}  // namespace reentrust
