#include "platform/library.h"

#include "platform/gbk.h"
#include "platform/process.h"
#include "platform/win32/system.h"

namespace reentrust::platform {

std::optional<Library> Library::Load(std::string_view name) {
  const std::filesystem::path file =
      LiesBesideExecutable(name) ? ExecutableFolder() / GbkToPath(name) : GbkToPath(name);
  DWORD mode = 0;
  SetThreadErrorMode(SEM_FAILCRITICALERRORS, &mode);  // else a damaged library holds the thread in a message box
  const HMODULE handle = LoadLibraryW(file.c_str());
  SetThreadErrorMode(mode, nullptr);
  return handle ? std::optional(Library(handle)) : std::nullopt;
}

bool Library::LiesBesideExecutable(std::string_view name) {
  std::error_code error;
  return std::filesystem::exists(ExecutableFolder() / GbkToPath(name), error);
}

std::optional<Library> Library::Executable() {
  HMODULE handle = nullptr;
  return GetModuleHandleExW(0, nullptr, &handle) ? std::optional(Library(handle)) : std::nullopt;
}

void Library::Unload() && { FreeLibrary(static_cast<HMODULE>(handle_)); }

void* Library::FindSymbol(const char* name) const {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

void PinThisModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                     reinterpret_cast<LPCWSTR>(&PinThisModule), &module);
}

}  // namespace reentrust::platform
