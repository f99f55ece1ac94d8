#include "database/driver.h"

namespace reentrust::db {

std::unique_ptr<Driver> OpenSqlite(const std::string&, std::chrono::seconds) {
  throw Error("this build has no SQLite; use an ODBC connection string");
}

}  // namespace reentrust::db
