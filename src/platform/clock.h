// Any thread may call these.
#pragma once

#include <cstdint>

namespace reentrust::platform {

// Milliseconds since the system started. The count wraps, so only differences mean anything.
using Tick = std::uint32_t;
Tick TickCount();

inline std::uint32_t TicksSince(Tick start) { return TickCount() - start; }

struct DateTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;

  bool operator==(const DateTime&) const = default;
};

// The local date and time.
DateTime Now();

}  // namespace reentrust::platform
