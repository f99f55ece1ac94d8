// The host's own log, reached through its library pubfunmodel. Any thread may call these. A write throws for as long as
// the library or its function is missing.
#pragma once

#include <cstdint>
#include <string>

namespace reentrust {

void WriteToHostLogEx(std::int32_t level, const std::string& text);

inline void WriteToHostLog(const std::string& text) { WriteToHostLogEx(0, text); }

// The level in the host's configuration file, read anew on every call.
std::int32_t GetLogLevel();

void LogIfLevel(std::int32_t level, const std::string& text);

}  // namespace reentrust
