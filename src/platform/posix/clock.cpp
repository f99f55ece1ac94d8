/*
 * Reads a monotonic clock for spans and the wall clock for dates, in whole milliseconds.
 */
#include "platform/clock.h"

#include <time.h>

namespace reentrust::platform {

Tick TickCount() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // The cast keeps the low 32 bits, so the count starts again from 0 after about 49.7 days.
  return static_cast<Tick>(now.tv_sec * 1000 + now.tv_nsec / 1'000'000);
}

DateTime Now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return {.year = local.tm_year + 1900,
          .month = local.tm_mon + 1,
          .day = local.tm_mday,
          .hour = local.tm_hour,
          .minute = local.tm_min,
          .second = local.tm_sec,
          .millisecond = static_cast<int>(now.tv_nsec / 1'000'000)};
}

}  // namespace reentrust::platform
