#include "platform/process.h"

#include "platform/win32/handle.h"
#include "platform/win32/wide.h"

namespace reentrust::platform {
namespace {

// The limit of a path and of a variable's value.
constexpr DWORD kLongestText = 32768;

std::filesystem::path FileOf(HMODULE module) {
  std::wstring path(kLongestText, L'\0');
  path.resize(Checked(GetModuleFileNameW(module, path.data(), kLongestText), "GetModuleFileName"));
  return path.c_str();
}

}  // namespace

HMODULE ThisModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

std::uint32_t ProcessId() { return GetCurrentProcessId(); }

std::uint32_t ThreadId() { return GetCurrentThreadId(); }

std::filesystem::path ExecutablePath() {
  static const std::filesystem::path path = FileOf(nullptr);
  return path;
}

std::filesystem::path ModulePath() { return FileOf(ThisModule()); }

std::string EnvironmentValue(const char* name) {
  std::wstring value(kLongestText, L'\0');
  value.resize(GetEnvironmentVariableW(GbkToWide(name).c_str(), value.data(), kLongestText));
  return WideToGbk(value);
}

}  // namespace reentrust::platform
