// Each of these replaces one list of the task's reference data. Of two rows with one key the first counts. Errors are
// the caller's.
#pragma once

#include "engine/sql/db_session.h"

namespace reentrust {

void LoadStockType(DbSession& db);
void LoadEntrustDirection(DbSession& db);
void LoadStockInfo(DbSession& db);

}  // namespace reentrust
