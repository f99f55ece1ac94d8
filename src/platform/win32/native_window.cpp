#include "platform/win32/native_window.h"

#include <atomic>
#include <string>

#include "platform/win32/handle.h"

namespace reentrust::platform {
namespace {

// Owned by its window.
struct Hook {
  MessageHandler handler;
  WNDPROC next;
};

// An exception must not unwind through the system, or through a host with another runtime.
LRESULT CALLBACK HookProcedure(HWND window, UINT id, WPARAM wparam, LPARAM lparam) noexcept {
  const auto* hook = reinterpret_cast<Hook*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  const WNDPROC next = hook->next;
  if (id == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(next));
    delete hook;
  } else if (const std::optional<LRESULT> answer = hook->handler({id, wparam, lparam})) {
    return *answer;
  }
  return CallWindowProcW(next, window, id, wparam, lparam);
}

// Each plain window has a class of its own, so that no thread needs to know of another's.
const wchar_t* RegisterPlainClass() {
  static std::atomic<unsigned> classes;
  const std::wstring name = L"ReentrustWindow" + std::to_wstring(++classes);
  const WNDCLASSW plain{.lpfnWndProc = DefWindowProcW,
                        .hInstance = ThisModule(),
                        .hCursor = LoadCursor(nullptr, IDC_ARROW),
                        .hbrBackground = GetSysColorBrush(COLOR_BTNFACE),
                        .lpszClassName = name.c_str()};
  return MAKEINTRESOURCEW(Checked(RegisterClassW(&plain), "RegisterClass"));
}

}  // namespace

HWND CreateNativeWindow(const WindowPlan& plan) {
  return Checked(CreateWindowExW(plan.extended_style, plan.system_class ? plan.system_class : RegisterPlainClass(), L"",
                                 plan.style, 0, 0, 0, 0, plan.parent, nullptr, ThisModule(), nullptr),
                 "CreateWindowEx");
}

void DestroyNativeWindow(HWND window) {
  const bool plain = GetClassLongPtrW(window, GCLP_HMODULE) == reinterpret_cast<ULONG_PTR>(ThisModule());
  const ATOM window_class = GetClassWord(window, GCW_ATOM);
  DestroyWindow(window);
  if (plain) UnregisterClassW(MAKEINTRESOURCEW(window_class), ThisModule());
}

void HandleMessages(HWND window, MessageHandler handler) {
  const auto next = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new Hook{std::move(handler), next}));
  SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HookProcedure));
}

}  // namespace reentrust::platform
