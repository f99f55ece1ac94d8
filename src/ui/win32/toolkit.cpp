/*
 * Answers the rules' questions about widgets by asking the windows themselves, through their
 * styles, their order and one window property, so no separate table has to be kept in step.
 * ToWidget pairs a handle with the single stateless toolkit. SetControl stores the pointer that
 * AsControl reads back.
 */
#include "ui/win32/toolkit.h"

#include "platform/process.h"
#include "platform/win32/wide.h"

namespace reentrust {
namespace {

constexpr wchar_t kControlProperty[] = L"ReentrustControl";

HWND Native(Widget widget) { return static_cast<HWND>(widget.handle); }
HWND FormOf(Widget widget) { return GetAncestor(Native(widget), GA_ROOT); }
bool HasStyle(Widget widget, DWORD style) { return (GetWindowLongW(Native(widget), GWL_STYLE) & style) != 0; }

class Win32Toolkit final : public Toolkit {
 public:
  std::vector<Widget> TabOrder(Widget widget) const override {
    std::vector<Widget> order;
    // Walks the children in Z order, which is also the order the dialog's Tab key follows.
    for (HWND next = GetWindow(FormOf(widget), GW_CHILD); next; next = GetWindow(next, GW_HWNDNEXT)) {
      if (IsTabStop(ToWidget(next))) order.push_back(ToWidget(next));
    }
    return order;
  }

  Widget Parent(Widget widget) const override {
    // A top-level window gets a null handle, which marks the end of the way up.
    return ToWidget(HasStyle(widget, WS_CHILD) ? FormOf(widget) : nullptr);
  }
  bool IsFrame(Widget) const override { return false; }
  bool IsTabStop(Widget widget) const override { return HasStyle(widget, WS_TABSTOP); }
  // Looks at the control's own style bits, not IsWindowVisible, so a control on a form that is
  // still hidden can count as focusable.
  bool CanFocus(Widget widget) const override { return HasStyle(widget, WS_VISIBLE) && !HasStyle(widget, WS_DISABLED); }

  // As the Tab key does, it selects an edit's text.
  void GiveFocus(Widget widget) const override {
    // Leaves the operator's caret and selection alone when the focus is already there.
    if (GetFocus() == Native(widget)) return;
    SetFocus(Native(widget));
    if (AsControl(widget)) SendMessageW(Native(widget), EM_SETSEL, 0, -1);
  }

  void Repaint(Widget widget) const override { InvalidateRect(Native(widget), nullptr, TRUE); }

  TBcWinControl* AsControl(Widget widget) const override {
    return static_cast<TBcWinControl*>(GetPropW(Native(widget), kControlProperty));
  }

  // A WM_QUIT ends the box and stays in the queue.
  std::int32_t ShowApplicationBox(Widget owner, const std::string& text, const std::string& caption,
                                  std::uint32_t flags) const override {
    const std::wstring title =
        caption.empty() ? platform::ExecutablePath().stem().native() : platform::GbkToWide(caption);
    ReleaseCapture();  // the box takes the release of a click that has led to it
    return MessageBoxW(FormOf(owner), platform::GbkToWide(text).c_str(), title.c_str(), flags);
  }
};

constexpr Win32Toolkit kToolkit;

}  // namespace

Widget ToWidget(HWND window) { return {&kToolkit, window}; }

void SetControl(HWND window, TBcWinControl* control) {
  if (control) {
    SetPropW(window, kControlProperty, control);
  } else {
    RemovePropW(window, kControlProperty);
  }
}

}  // namespace reentrust
