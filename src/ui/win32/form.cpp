#include "ui/win32/form.h"

#include "platform/win32/wide.h"

namespace reentrust {
namespace {

HFONT MakeFont(std::string_view name, int height) {
  LOGFONTW font{.lfHeight = -height, .lfCharSet = GB2312_CHARSET};
  platform::GbkToWide(name).copy(font.lfFaceName, LF_FACESIZE - 1);
  return CreateFontIndirectW(&font);
}

}  // namespace

void SetWindowCaption(HWND window, std::string_view caption) {
  SetWindowTextW(window, platform::GbkToWide(caption).c_str());
}

void Place(HWND window, Rect place) { MoveWindow(window, place.left, place.top, place.width, place.height, TRUE); }

Form::Form(const platform::WindowPlan& plan, std::string_view font_name, int font_height)
    : font_(MakeFont(font_name, font_height)), window_(platform::CreateNativeWindow(plan)) {
  const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_LISTVIEW_CLASSES | ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&classes);
}

HWND Form::Add(platform::WindowPlan plan, Rect place, std::string_view caption) const {
  plan.style |= WS_CHILD | WS_VISIBLE;
  plan.parent = handle();
  const HWND control = platform::CreateNativeWindow(plan);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
  SetWindowCaption(control, caption);
  Place(control, place);
  return control;
}

void Form::Centre(Size client) const {
  RECT frame{0, 0, client.width, client.height};
  AdjustWindowRectEx(&frame, GetWindowLongW(handle(), GWL_STYLE), FALSE, GetWindowLongW(handle(), GWL_EXSTYLE));
  const Size size{frame.right - frame.left, frame.bottom - frame.top};
  Place(handle(), {(GetSystemMetrics(SM_CXSCREEN) - size.width) / 2, (GetSystemMetrics(SM_CYSCREEN) - size.height) / 2,
                   size.width, size.height});
}

}  // namespace reentrust
