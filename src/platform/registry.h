#pragma once

#include <optional>
#include <string>

namespace reentrust::platform {

// A value of the current user's registry, as text; nothing when it is absent or cannot be read. On Linux the value
// "Name" under "\A\B" is the first line of the file reentrust/registry/A/B/Name in $XDG_CONFIG_HOME or ~/.config.
std::optional<std::string> ReadUserRegistry(const std::string& key, const std::string& name);

}  // namespace reentrust::platform
