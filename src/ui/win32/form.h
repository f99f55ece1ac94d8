#pragma once

#include <string_view>

#include "platform/win32/handle.h"
#include "platform/win32/native_window.h"
#include "ui/rules/geometry.h"

namespace reentrust {

void SetWindowCaption(HWND window, std::string_view caption);
void Place(HWND window, Rect place);

// A top-level window with its font and its controls. It starts hidden.
class Form {
 public:
  Form(const platform::WindowPlan& plan, std::string_view font_name, int font_height);

  HWND handle() const { return window_.get(); }

  // The control comes last in the tab order, and goes with the form.
  HWND Add(platform::WindowPlan plan, Rect place, std::string_view caption = {}) const;

  // Centres the form on the desktop, with this much room inside its frame.
  void Centre(Size client) const;

 private:
  platform::Owned<HFONT, DeleteObject> font_;
  platform::Owned<HWND, platform::DestroyNativeWindow> window_;
};

}  // namespace reentrust
