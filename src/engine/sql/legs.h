#pragma once

#include "engine/sql/db_session.h"

namespace reentrust {

// Loads the two lowest-numbered orders of a combination's batch; a leg that is not found stays empty. The row takes the
// last leg's seat and, when there are two, the first one's portfolio. Returns the error text, already logged, on
// failure.
std::optional<std::string> GetCmmtftrEntrustInfo(DbSession& db, TEntrustData& row, Legs& legs);

}  // namespace reentrust
