// Libraries by name. Any thread may call these.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace reentrust::platform {

// A loaded library. It stays loaded until Unload, so that the functions found in it stay callable.
class Library {
 public:
  // Loads "NAME.dll" (on Linux the file NAME.so): from beside the executable, or else through the system's search. A
  // library that the process already has is not loaded twice.
  static std::optional<Library> Load(std::string_view name);

  // Whether the file that Load would look for lies beside the executable.
  static bool LiesBesideExecutable(std::string_view name);

  // The executable's own exports.
  static std::optional<Library> Executable();

  // Null when there is no such export.
  template <typename Function>
  Function* Find(const char* name) const {
    return reinterpret_cast<Function*>(FindSymbol(name));
  }

  // Gives back what one Load took.
  void Unload() &&;

 private:
  explicit Library(void* handle) : handle_(handle) {}
  void* FindSymbol(const char* name) const;

  void* handle_;
};

// Keeps the library that holds the calling code loaded until the process ends, whoever unloads it.
void PinThisModule();

}  // namespace reentrust::platform
