#pragma once

#include <optional>
#include <string>
#include <vector>

#include "database/connection.h"
#include "tests/common/fixtures.h"

namespace reentrust::test {

enum class Backend { kSqlite, kPostgres };

// The connection string of the cluster that scripts/test has started; empty without one.
std::string PostgresServer();

// A cancelled order with its re-entrust row. Both have `serial_no` as their number, and so has the order's batch.
struct Order {
  std::int32_t serial_no = 0;
  std::string market = "1";
  std::string code = "600001";
  std::string busin_class = "1";
  std::string direction = "1";
  double amount = 1000;
  std::string script;  // for the stand-in services
  std::string special_flag = "0";
  std::string status = "6";
};

// An order for each path. `Stock` goes as a basket unless it is alone, and `Repo` always alone.
Order Stock(std::int32_t serial_no, std::string script = "");
Order Repo(std::int32_t serial_no, std::string script = "");
Order Margin(std::int32_t serial_no, std::string script = "");
Order StockOption(std::int32_t serial_no, std::string script = "");
Order IndexOption(std::int32_t serial_no, std::string script = "");
Order Future(std::int32_t serial_no, std::string script = "");
Order HongKong(std::int32_t serial_no, std::string script = "");
Order Arbitrage(std::int32_t serial_no, std::string script = "");

// A new database with the schema and the reference data of sim/database, and a connection of the test's own.
class TestDatabase {
 public:
  explicit TestDatabase(Backend backend, const std::string& server = PostgresServer());
  ~TestDatabase();

  const std::string& connection_string() const { return connection_string_; }

  // These connect again if the connection was lost earlier.
  void Execute(const std::string& sql);
  db::ResultSet Query(const std::string& sql);

  // The whole result: ':' between columns, and a blank between rows.
  std::string Text(const std::string& sql);

  void Add(const std::vector<Order>& orders);
  // A task setting in the store, in place of any that it had.
  void Set(std::string_view setting, std::int32_t value);

  // "STATUS" or "STATUS:NEW_SERIAL_NO" for each re-entrust row, in order.
  std::string Outcomes();

  // Rows that are '6' or '7'.
  std::int32_t Unsettled();

  // Makes the database refuse the updates of a table for which `condition`, on new and old, holds.
  void Refuse(std::string_view table, std::string_view condition);
  void StopRefusing(std::string_view table);

  // PostgreSQL only. Ends every other session now.
  void CutConnections();

  // PostgreSQL only. The first such update ends its own session: at once, or while it commits. Nothing is committed.
  enum class Moment { kInStatement, kInCommit };
  void CutOnce(std::string_view table, std::string_view condition, Moment moment = Moment::kInStatement);

  // PostgreSQL only. The next `times` such updates fail with that SQLSTATE and text.
  void FailNext(int times, std::string_view table, std::string_view condition, std::string_view state,
                std::string_view text = "failed");

 private:
  void OnNextUpdates(int times, std::string_view table, std::string_view condition, Moment moment,
                     std::string_view action);

  Backend backend_;
  TempFolder folder_;
  std::string server_;
  std::string name_;
  std::string connection_string_;
  std::optional<db::Connection> connection_;
  int triggers_ = 0;
};

// Another program, which has run `update` and keeps its locks for as long as this object exists.
class HeldLock {
 public:
  HeldLock(const TestDatabase& database, const std::string& update);

  // Lets go of the lock, and keeps the change.
  void Commit() { transaction_->Commit(); }

 private:
  db::Connection connection_;
  std::optional<db::Transaction> transaction_;
};

}  // namespace reentrust::test
