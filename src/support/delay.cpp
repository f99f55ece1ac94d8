#include "support/delay.h"

#include "platform/window.h"

namespace reentrust {

std::chrono::milliseconds Delay(std::chrono::milliseconds duration) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  Clock::duration elapsed{};
  while (elapsed < duration) {
    platform::WaitForMessages(std::chrono::ceil<std::chrono::microseconds>(duration - elapsed));
    platform::DispatchMessages();
    elapsed = Clock::now() - start;
  }
  return std::chrono::floor<std::chrono::milliseconds>(elapsed);
}

}  // namespace reentrust
