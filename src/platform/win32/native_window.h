// Windows of the system, for platform::Window and for the views. Each belongs to the thread that creates it.
#pragma once

#include <functional>
#include <optional>

#include "platform/win32/system.h"
#include "platform/window.h"

namespace reentrust::platform {

struct WindowPlan {
  const wchar_t* system_class = nullptr;  // null for a plain window
  DWORD style = 0;
  DWORD extended_style = 0;
  HWND parent = nullptr;
};

// Creates a window without text or size. It goes with its parent, or through DestroyNativeWindow. Throws
// std::system_error.
HWND CreateNativeWindow(const WindowPlan& plan);

// Also unregisters a plain window's class, which would outlive the library.
void DestroyNativeWindow(HWND window);

// Gives the answer to a message, or nothing to leave it to the window's class. It must not throw.
using MessageHandler = std::function<std::optional<LRESULT>(const Message&)>;

// Lets `handler` see the window's messages first, until the window is destroyed. A window takes one handler.
void HandleMessages(HWND window, MessageHandler handler);

}  // namespace reentrust::platform
