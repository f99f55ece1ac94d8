#pragma once

#include <memory>
#include <system_error>

#include "platform/gbk.h"
#include "platform/win32/system.h"

namespace reentrust::platform {

// Passes on the result of a call that gives zero or null when it fails, and throws the system's error when it has.
template <typename Result>
Result Checked(Result result, const char* call) {
  if (!result) throw std::system_error(SystemError(static_cast<int>(GetLastError())), call);
  return result;
}

template <typename Handle, auto kRelease>
struct Releaser {
  void operator()(Handle handle) const { kRelease(handle); }
};

// Owns a handle that the function `kRelease` gives back.
template <typename Handle, auto kRelease>
using Owned = std::unique_ptr<std::remove_pointer_t<Handle>, Releaser<Handle, kRelease>>;

using KernelHandle = Owned<HANDLE, CloseHandle>;

// The file that holds the calling code.
HMODULE ThisModule();

}  // namespace reentrust::platform
