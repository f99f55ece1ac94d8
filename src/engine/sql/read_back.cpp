/*
 * Maps the number of each row found to its status and new serial number; `rows` must not be empty,
 * as `in()` is invalid SQL.
 */
#include "engine/sql/read_back.h"

#include "engine/sql/statements.h"

namespace reentrust {

std::map<std::int32_t, Stored> ReadBack(DbSession& db, std::span<const TEntrustData* const> rows) {
  const db::ResultSet result = db.connection().Query(sql::ReadOutcomes(sql::SerialNos(rows)));
  std::map<std::int32_t, Stored> table;
  for (std::size_t i = 0; i < result.RowCount(); ++i) {
    // Trimmed, so that padding does not upset HasOutcomeOf.
    table[result.At(i, 0).AsInteger()] = {std::string(Trim(result.At(i, 1).AsString())), result.At(i, 2).AsFloat()};
  }
  return table;
}

}  // namespace reentrust
