#include "platform/standard_stream.h"

#include "platform/win32/system.h"

namespace reentrust::platform {

WriteOutcome WriteSome(StandardStream stream, std::string_view bytes) noexcept {
  const HANDLE handle = GetStdHandle(stream == StandardStream::kOutput ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  DWORD written = 0;
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
    return {.error = std::error_code(ERROR_INVALID_HANDLE, std::system_category())};
  if (!WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
    return {.error = std::error_code(static_cast<int>(GetLastError()), std::system_category())};
  return {.written = written};
}

}  // namespace reentrust::platform
