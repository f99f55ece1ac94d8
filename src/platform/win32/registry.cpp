#include "platform/registry.h"

#include "platform/win32/system.h"
#include "platform/win32/wide.h"

namespace reentrust::platform {

std::optional<std::string> ReadUserRegistry(const std::string& key, const std::string& name) {
  const std::wstring subkey = GbkToWide(key.substr(key.starts_with('\\') ? 1 : 0));
  const auto read = [&](wchar_t* text, DWORD& size) {
    return RegGetValueW(HKEY_CURRENT_USER, subkey.c_str(), GbkToWide(name).c_str(), RRF_RT_REG_SZ, nullptr, text,
                        &size) == ERROR_SUCCESS;
  };
  DWORD size = 0;
  if (!read(nullptr, size)) return std::nullopt;
  std::wstring text(size / sizeof(wchar_t), L'\0');
  if (!read(text.data(), size)) return std::nullopt;
  return WideToGbk(text.c_str());
}

}  // namespace reentrust::platform
