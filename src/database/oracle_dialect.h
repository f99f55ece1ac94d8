#pragma once

#include <string>
#include <string_view>

namespace reentrust::db {

enum class Dialect { kOracle, kPostgreSql, kSqlite };

struct Translation {
  std::string sql;        // one statement, or several with a semicolon between them
  bool is_block = false;  // they must take effect together or not at all
};

// Says an Oracle statement in another dialect; for Oracle it stays as it is. The forms understood are those that the
// module writes: (+) joins, "select * from (...) where rownum <= N", nvl, instr, dual, an update of an aliased table,
// and "begin ...; end;". Nothing inside a literal changes.
Translation Translate(std::string_view sql, Dialect dialect);

}  // namespace reentrust::db
