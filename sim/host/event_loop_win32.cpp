#include "event_loop.h"
#include "platform/win32/handle.h"
#include "platform/win32/native_window.h"

namespace reentrust::sim {
namespace {

class Win32EventLoop final : public EventLoop {
 public:
  // A service has none.
  bool HasDisplay() const override {
    USEROBJECTFLAGS station{};
    GetUserObjectInformationW(GetProcessWindowStation(), UOI_FLAGS, &station, sizeof station, nullptr);
    return (station.dwFlags & WSF_VISIBLE) != 0;
  }

  // The loop of a dialog serves the timer too, and hands WM_QUIT on to the loop around it.
  void RunUntil(const std::function<bool()>& finished) override {
    const platform::Owned<HWND, platform::DestroyNativeWindow> timer(
        platform::CreateNativeWindow({.parent = HWND_MESSAGE}));
    platform::HandleMessages(timer.get(), [&](const platform::Message& message) {
      if (message.id == WM_TIMER && finished()) PostQuitMessage(0);
      return std::nullopt;
    });
    SetTimer(timer.get(), 1, 50, nullptr);
    for (MSG message; GetMessageW(&message, nullptr, 0, 0) > 0;) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
};

}  // namespace

std::unique_ptr<EventLoop> MakeEventLoop() { return std::make_unique<Win32EventLoop>(); }

}  // namespace reentrust::sim
