#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "database/result_set.h"
#include "database/value.h"
#include "platform/clock.h"

namespace reentrust::db {

class Driver;

inline constexpr std::chrono::seconds kStatementLimit(30);

// A connection to the trading database, for one thread at a time. Statements are Oracle SQL in GBK, whatever the
// database. Outside a Transaction, a change is durable when Execute returns.
//
// Every failure is an Error. After ConnectionLost the connection is closed, and stays so until the next Open.
class Connection {
 public:
  // "sqlite:PATH" of a database that exists, or an ODBC connection string. Nothing is opened yet. A statement that
  // takes longer than `limit` throws TimedOut.
  explicit Connection(std::string connection_string, std::chrono::seconds limit = kStatementLimit);
  ~Connection();

  // Does nothing when it is open. Its error never holds the password.
  void Open();
  void Close();

  ResultSet Query(std::string_view sql, const Parameters& parameters = {});

  // Returns the number of rows changed. A "begin ...; end;" block takes effect whole or not at all, but not every
  // driver counts its rows: some give 0 or 1, whatever it did.
  std::int64_t Execute(std::string_view sql, const Parameters& parameters = {});

  std::chrono::seconds limit() const { return limit_; }

  // Grows with each change that failed in such a way that it may have been committed all the same.
  int doubts() const { return doubts_; }

  // The call into the driver that this connection's thread is in, for another thread that watches it. A server that
  // has stopped answering can keep it there for ever: the limit of a statement is the server's to keep.
  struct Call {
    std::uint64_t number = 0;  // counted from 1 across all connections; 0 when the thread is not in the driver
    std::chrono::milliseconds waited{0};
    std::chrono::seconds limit{0};  // the connection's statement limit
  };
  Call Current() const;

 private:
  friend class Transaction;

  // `commits` tells whether the operation makes a change durable.
  template <typename Operation>
  auto Run(bool commits, Operation operation);

  // Marks the thread as in the driver for as long as it lasts.
  class InDriver;

  std::string connection_string_;
  std::chrono::seconds limit_;
  std::unique_ptr<Driver> driver_;
  bool in_transaction_ = false;
  int doubts_ = 0;
  std::atomic<std::uint64_t> current_call_ = 0;
  std::atomic<platform::Tick> call_start_ = 0;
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
