#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "database/result_set.h"
#include "database/value.h"

namespace reentrust::db {

class Driver;

// A connection to the trading database, for one thread at a time. Statements are Oracle SQL in GBK, whatever the
// database. Outside a Transaction, a change is durable when Execute returns.
//
// Every failure is an Error. After ConnectionLost the connection is closed, and stays so until the next Open.
class Connection {
 public:
  // "sqlite:PATH" of a database that exists, or an ODBC connection string. Nothing is opened yet.
  explicit Connection(std::string connection_string);
  ~Connection();

  // Does nothing when it is open.
  void Open();
  void Close();

  ResultSet Query(std::string_view sql, const Parameters& parameters = {});

  // Returns the number of rows changed. A "begin ...; end;" block takes effect whole or not at all.
  std::int64_t Execute(std::string_view sql, const Parameters& parameters = {});

 private:
  friend class Transaction;

  template <typename Operation>
  auto Run(Operation operation);

  std::string connection_string_;
  std::unique_ptr<Driver> driver_;
  bool in_transaction_ = false;
};

// Rolls back unless it was committed. Transactions do not nest.
class Transaction {
 public:
  explicit Transaction(Connection& connection);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void Commit();

 private:
  Connection& connection_;
};

}  // namespace reentrust::db
