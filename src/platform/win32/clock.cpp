#include "platform/clock.h"

#include "platform/win32/system.h"

namespace reentrust::platform {

Tick TickCount() { return GetTickCount(); }

DateTime Now() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
}

}  // namespace reentrust::platform
