/*
 * Offers FlushFileBuffers on the standard output handle as a callable, once the handle has proved
 * to be a disk file and one trial flush has succeeded.
 */
#include "output_sync.h"
#include "platform/win32/system.h"

namespace reentrust::sim {
namespace {

std::error_code Sync() {
  return FlushFileBuffers(GetStdHandle(STD_OUTPUT_HANDLE))
             ? std::error_code()
             : std::error_code(static_cast<int>(GetLastError()), std::system_category());
}

}  // namespace

Output::Sync StandardOutputSync() {
  const HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK || Sync()) return {};
  return Sync;
}

}  // namespace reentrust::sim
