// Window messages. A window belongs to the thread that created it, and its procedure runs on that thread only.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "reentrust/abi.h"

namespace reentrust::platform {

struct Message {
  std::uint32_t id = 0;
  std::uintptr_t wparam = 0;
  std::intptr_t lparam = 0;
};

// The system's message for handing bytes to a window; lparam points to a CopyData.
inline constexpr std::uint32_t kCopyDataMessage = 0x004A;

struct CopyData {
  std::uintptr_t tag = 0;
  std::uint32_t size = 0;
  const void* data = nullptr;
};

// An invisible window. Its handle is unique across processes. Destroy it on the thread that created it.
class Window {
 public:
  // Returns the answer to a message. It must not throw.
  using Procedure = std::function<std::intptr_t(const Message&)>;

  explicit Window(Procedure procedure);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  WindowHandle handle() const { return handle_; }

 private:
  Procedure procedure_;
  WindowHandle handle_;
};

// Waits for the window's answer, and meanwhile answers what is sent to the caller's own windows. Nothing when the
// window is gone, or goes before it has answered.
std::optional<std::intptr_t> TrySend(WindowHandle window, const Message& message);

// The same, with 0 for no answer.
inline std::intptr_t Send(WindowHandle window, const Message& message) { return TrySend(window, message).value_or(0); }

// Queues the message and returns at once; false when it could not be queued.
bool Post(WindowHandle window, const Message& message);

bool WindowExists(WindowHandle window);

// A disabled window takes no input from the operator; it still receives messages.
void SetWindowEnabled(WindowHandle window, bool enabled);
bool WindowIsEnabled(WindowHandle window);

// Delivers the messages that wait for the calling thread's windows. A procedure may call this again.
void DispatchMessages();

// Blocks until a message waits for the calling thread, for `timeout` at most.
void WaitForMessages(std::chrono::microseconds timeout);

}  // namespace reentrust::platform
