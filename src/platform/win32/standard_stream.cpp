#include "platform/standard_stream.h"

#include "platform/gbk.h"
#include "platform/win32/system.h"

namespace reentrust::platform {

WriteOutcome WriteSome(StandardStream stream, std::string_view bytes) noexcept {
  const HANDLE handle = GetStdHandle(stream == StandardStream::kOutput ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  DWORD written = 0;
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return {.error = SystemError(ERROR_INVALID_HANDLE)};
  if (!WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
    return {.error = SystemError(static_cast<int>(GetLastError()))};
  return {.written = written};
}

}  // namespace reentrust::platform
