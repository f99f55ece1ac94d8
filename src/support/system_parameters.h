// Single values from the trading database, over one connection that all threads share and take turns on.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "database/connection.h"

namespace reentrust {

// The first column of the first row; nothing for a null or for no row. The first call asks the host for the connection
// string. A failure drops the connection, holds every caller for 3 seconds, and is thrown with the statement. A caller
// that is `stopping` by the time its turn comes gets the last call's failure, rather than wait for one of its own.
std::optional<std::string> QueryScalar(const std::string& sql, const std::atomic<bool>& stopping = false);

// The value of a parameter in tsysparameter.
std::string GetSysParam(std::int32_t serial_no, const std::string& fallback, const std::atomic<bool>& stopping = false);

// The call that the shared connection has under way, for a thread that watches it; number 0 when there is none. It
// must not overlap ReleaseSharedQuery.
db::Connection::Call SharedQueryCall();

// Closes the shared connection. The task's destructor calls it, because that may not wait until the library unloads.
void ReleaseSharedQuery();

}  // namespace reentrust
