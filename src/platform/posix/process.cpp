/*
 * Tells the process about itself: its ids, the files it runs from and its environment.
 */
#include "platform/process.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/gbk.h"

namespace reentrust::platform {

std::uint32_t ProcessId() { return static_cast<std::uint32_t>(getpid()); }

std::uint32_t ThreadId() { return static_cast<std::uint32_t>(gettid()); }

std::filesystem::path ExecutablePath() {
  static const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe");
  return path;
}

std::filesystem::path ModulePath() {
  Dl_info info{};
  // This function's own address leads dladdr to the file that holds the module's code; when that
  // fails, the executable's path is given.
  return dladdr(reinterpret_cast<void*>(&ModulePath), &info) ? info.dli_fname : ExecutablePath();
}

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? Utf8ToGbk(value) : std::string();
}

bool ProcessEnding() { return false; }

}  // namespace reentrust::platform
