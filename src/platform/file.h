#pragma once

#include <filesystem>
#include <string_view>

namespace reentrust::platform {

// Gives a file new contents in one step: a reader, also after a crash, finds all of the old or all of the new. An
// existing file keeps its permissions; a new one is its owner's alone. Throws std::system_error.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view contents);

}  // namespace reentrust::platform
