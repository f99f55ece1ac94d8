// The claim, '6' to '7' in the table, is what keeps an order from being placed twice: of all threads and hosts only one
// statement can change a row. A row is `claimed` only when this thread's statement did, and is durable.
#pragma once

#include <optional>
#include <string>

#include "engine/sql/db_session.h"

namespace reentrust {

// These claim what is not claimed yet, and return the error text, already logged, when a statement failed. Afterwards
// `claimed` tells of each row whether it is ours. Without an error, one that is not ours is no longer waiting in the
// table: it was withdrawn, another task took it, or our own claim was committed and its answer lost; or the task is
// stopping. Then no claim is begun, and one that comes back gives its rows back to '6', or puts them on record.
[[nodiscard]] std::optional<std::string> UpdateReentrustStatus(DbSession& db, TEntrustData& row);
[[nodiscard]] std::optional<std::string> UpdateReentrustStatus(DbSession& db, const Rows& rows);

}  // namespace reentrust
