#include "platform/process.h"

#include <atomic>

#include "platform/win32/handle.h"
#include "platform/win32/wide.h"

namespace reentrust::platform {
namespace {

// The limit of a path and of a variable's value.
constexpr DWORD kLongestText = 32768;

std::atomic<bool> process_ending = false;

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

bool ProcessEnding() { return process_ending; }

}  // namespace reentrust::platform

// The C runtime calls this before it destroys the library's static objects. A detach with `reserved` set is the
// process's end, where ExitProcess has ended the other threads; without it, the library is unloaded from a living one.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_DETACH && reserved) reentrust::platform::process_ending = true;
  return TRUE;
}
