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

// Whether the process has begun to end while the calling module is loaded. On Windows its other threads have then been
// ended wherever they were, with whatever locks they held, so no object of static storage may join one or wait for
// one. On Linux the other threads run on until the process has ended, and this stays false.
bool ProcessEnding();

}  // namespace reentrust::platform
