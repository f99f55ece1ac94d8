#pragma once

#include <string>
#include <string_view>

namespace reentrust::db {

enum class Dialect { kOracle, kPostgreSql, kSqlite };

// A session that cannot answer this is of no more use.
inline constexpr std::string_view kProbe = "select 1 from dual";

struct Translation {
  std::string sql;        // one statement, or several with a semicolon between them
  bool is_block = false;  // they must take effect together or not at all
};

// Says an Oracle statement in another dialect; for Oracle it stays as it is. The forms understood are those that the
// module writes: (+) joins, "select * from (...) where rownum <= N", nvl, instr, dual, an update of an aliased table,
// and "begin ...; end;". Nothing inside a literal changes.
Translation Translate(std::string_view sql, Dialect dialect);

}  // namespace reentrust::db
