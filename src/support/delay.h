#pragma once

#include <chrono>

namespace reentrust {

// Waits at least `duration` while the calling thread's window messages keep flowing. Returns the time that passed.
std::chrono::milliseconds Delay(std::chrono::milliseconds duration);

}  // namespace reentrust
