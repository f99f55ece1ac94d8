// Outcomes into the table: '7' to the row's status, with its new serial number. A row that did not end as done and came
// from a futures pre-entrust also gives its cancelled amount back, and never twice. A row that cannot be written is
// named in the error log with its outcome.
#pragma once

#include <string>

#include "engine/sql/db_session.h"

namespace reentrust {

struct WriteBackResult {
  bool written = false;
  std::string error;  // already logged; empty when the row was just no longer '7'
};

WriteBackResult BackFillEntrust2Reentrust(DbSession& db, const TEntrustData& row);

// Writes the rows that are done or given up, in blocks of statements. Then every row that is not done gives its amount
// back, even one whose outcome is unknown. False when any block failed, or when there was nothing to write.
bool BackFillEntrust2Reentrust(DbSession& db, const Rows& rows);

}  // namespace reentrust
