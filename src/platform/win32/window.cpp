#include "platform/window.h"

#include <cstddef>

#include "platform/win32/native_window.h"

namespace reentrust::platform {
namespace {

static_assert(kCopyDataMessage == WM_COPYDATA && sizeof(CopyData) == sizeof(COPYDATASTRUCT) &&
              offsetof(CopyData, data) == offsetof(COPYDATASTRUCT, lpData));

HWND Native(WindowHandle window) { return reinterpret_cast<HWND>(window); }

}  // namespace

Window::Window(Procedure procedure)
    : procedure_(std::move(procedure)),
      handle_(reinterpret_cast<WindowHandle>(CreateNativeWindow({.parent = HWND_MESSAGE}))) {
  HandleMessages(Native(handle_), [this](const Message& message) -> std::optional<LRESULT> {
    if (message.id < WM_USER && message.id != WM_COPYDATA) return std::nullopt;  // the system's own business
    return procedure_(message);
  });
}

Window::~Window() { DestroyNativeWindow(Native(handle_)); }

// SendMessage answers 0 for a window that is gone, too.
std::optional<std::intptr_t> TrySend(WindowHandle window, const Message& message) {
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutW(Native(window), message.id, message.wparam, message.lparam, SMTO_NORMAL, INFINITE,
                           &answer)) {
    return std::nullopt;
  }
  return static_cast<std::intptr_t>(answer);
}

// The system takes a post to no window for one to the calling thread.
bool Post(WindowHandle window, const Message& message) {
  return window != 0 && PostMessageW(Native(window), message.id, message.wparam, message.lparam);
}

bool WindowExists(WindowHandle window) { return IsWindow(Native(window)); }

void SetWindowEnabled(WindowHandle window, bool enabled) {
  if (WindowExists(window)) EnableWindow(Native(window), enabled);
}

bool WindowIsEnabled(WindowHandle window) { return WindowExists(window) && IsWindowEnabled(Native(window)); }

void DispatchMessages() {
  std::optional<int> exit_code;
  for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);) {
    if (message.message == WM_QUIT) exit_code = static_cast<int>(message.wParam);
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (exit_code) PostQuitMessage(*exit_code);  // it is meant for the thread's own loop
}

void WaitForMessages(std::chrono::microseconds timeout) {
  const auto milliseconds = static_cast<DWORD>(std::chrono::ceil<std::chrono::milliseconds>(timeout).count());
  MsgWaitForMultipleObjectsEx(0, nullptr, milliseconds, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

}  // namespace reentrust::platform
