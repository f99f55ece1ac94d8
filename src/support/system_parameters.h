// Single values from the trading database, over one connection that all threads share and take turns on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace reentrust {

// The first column of the first row; nothing for a null or for no row. The first call asks the host for the connection
// string. A failure drops the connection, holds every caller for 3 seconds, and is thrown with the statement.
std::optional<std::string> QueryScalar(const std::string& sql);

// The value of a parameter in tsysparameter.
std::string GetSysParam(std::int32_t serial_no, const std::string& fallback);

// Closes the shared connection. The task's destructor calls it, because that may not wait until the library unloads.
void ReleaseSharedQuery();

}  // namespace reentrust
