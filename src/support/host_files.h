// The host's ini files, which lie beside its executable. Any thread may call these.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/process.h"

namespace reentrust {

// The settings file that the host's tasks share.
std::filesystem::path ServerInfoPath(const std::filesystem::path& executable = platform::ExecutablePath());

// The ini file named after the executable.
std::filesystem::path ExeIniPath(const std::filesystem::path& executable = platform::ExecutablePath());

std::string ReadExeIni(std::string_view section, std::string_view key, std::string_view fallback);

// The file that holds the level of the host's own log: one of the two above, by the host's path.
std::filesystem::path GetConfigFileName(const std::filesystem::path& executable = platform::ExecutablePath());

// The file that holds the level of the service-call log: one of the same two, by the host's name.
std::filesystem::path CallLogIniPath(const std::filesystem::path& executable = platform::ExecutablePath());

// The executable's file name in lower case.
std::string HostName(const std::filesystem::path& executable = platform::ExecutablePath());

constexpr bool IsV6Host() { return false; }

}  // namespace reentrust
