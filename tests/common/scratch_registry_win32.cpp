/*
 * Redirects this process's HKEY_CURRENT_USER to a key named after its process id, and deletes that
 * key at the end.
 */
#include "platform/win32/system.h"
#include "platform/win32/wide.h"
#include "tests/common/scratch_registry.h"

namespace reentrust::test {

using platform::GbkToWide;

struct ScratchRegistry::Place {
  std::wstring name = L"Software\\ReentrustTest" + std::to_wstring(GetCurrentProcessId());
  HKEY key = nullptr;
};

ScratchRegistry::ScratchRegistry() : place_(std::make_unique<Place>()) {
  RegCreateKeyW(HKEY_CURRENT_USER, place_->name.c_str(), &place_->key);
  RegOverridePredefKey(HKEY_CURRENT_USER, place_->key);
}

ScratchRegistry::~ScratchRegistry() {
  // The override ends first; otherwise RegDeleteTreeW would look for the name below the scratch
  // key instead of in the user's own hive.
  RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
  RegCloseKey(place_->key);
  RegDeleteTreeW(HKEY_CURRENT_USER, place_->name.c_str());
}

void ScratchRegistry::Set(const std::string& key, const std::string& name, std::string_view text) {
  const std::wstring wide = GbkToWide(text);
  // The size counts bytes and includes the terminating null.
  RegSetKeyValueW(place_->key, GbkToWide(key).c_str(), GbkToWide(name).c_str(), REG_SZ, wide.c_str(),
                  (wide.size() + 1) * sizeof(wchar_t));
}

}  // namespace reentrust::test
