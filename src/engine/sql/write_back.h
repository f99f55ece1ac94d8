// Outcomes into the table: '7' to the row's status, with its new serial number. A row that did not end as done and came
// from a futures pre-entrust also gives its cancelled amount back, and never twice.
//
// Where a count does not prove that every row took its outcome, the rows are read back and the table decides. One that
// is waiting again is claimed again and written. Any other that lacks its outcome is named in the error log with it.
#pragma once

#include <string>

#include "engine/sql/db_session.h"

namespace reentrust {

struct WriteBackResult {
  bool written = false;
  std::string error;  // already logged; empty when no statement failed
};

WriteBackResult BackFillEntrust2Reentrust(DbSession& db, const TEntrustData& row);

// Writes the rows that are done or given up, in blocks of statements. Then every row that is not done gives its amount
// back, even one whose outcome is unknown. False when any block failed, or when there was nothing to write.
bool BackFillEntrust2Reentrust(DbSession& db, const Rows& rows);

}  // namespace reentrust
