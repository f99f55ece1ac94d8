#pragma once

#include <functional>
#include <memory>

namespace reentrust::sim {

// The loop of the host's user-interface thread. It serves that thread's window messages, and the toolkit if there is
// one. It must exist before any window of the module is created, and outlive them all.
class EventLoop {
 public:
  virtual ~EventLoop() = default;

  virtual bool HasDisplay() const = 0;

  // Asks `finished` some twenty times a second, also while a dialog is open. When it says so, closes any dialog and
  // returns.
  virtual void RunUntil(const std::function<bool()>& finished) = 0;
};

std::unique_ptr<EventLoop> MakeEventLoop();

}  // namespace reentrust::sim
