// What Connection needs of a database.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "database/oracle_dialect.h"
#include "database/result_set.h"
#include "database/value.h"

namespace reentrust::db {

// One open session. It takes statements in its own dialect; all texts are GBK.
class Driver {
 public:
  virtual ~Driver() = default;

  virtual Dialect dialect() const = 0;
  virtual ResultSet Query(const std::string& sql, const Parameters& parameters) = 0;

  // Takes several statements when there are no parameters, and returns the sum of the rows that they changed.
  virtual std::int64_t Execute(const std::string& sql, const Parameters& parameters) = 0;

  virtual void Begin() = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
};

// These throw Error. A statement that takes longer than `limit` throws TimedOut.
std::unique_ptr<Driver> OpenSqlite(const std::string& path, std::chrono::seconds limit);
std::unique_ptr<Driver> OpenOdbc(const std::string& connection_string, std::chrono::seconds limit);

}  // namespace reentrust::db
