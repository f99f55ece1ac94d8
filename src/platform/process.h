// Who and where we are. Any thread may call these.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace reentrust::platform {

std::uint32_t ProcessId();
std::uint32_t ThreadId();

std::filesystem::path ExecutablePath();

inline std::filesystem::path ExecutableFolder() { return ExecutablePath().parent_path(); }

// The file that holds the calling code: the module's library, or the executable that links it.
std::filesystem::path ModulePath();

// Empty when the variable is not set.
std::string EnvironmentValue(const char* name);

}  // namespace reentrust::platform
