#include "database/connection.h"

#include "database/driver.h"

namespace reentrust::db {

Connection::Connection(std::string connection_string) : connection_string_(std::move(connection_string)) {}

Connection::~Connection() = default;

template <typename Operation>
auto Connection::Run(Operation operation) {
  if (!driver_) throw ConnectionLost("not connected to the database");
  try {
    return operation(*driver_);
  } catch (const ConnectionLost&) {
    Close();
    throw;
  }
}

void Connection::Open() {
  constexpr std::string_view kSqlite = "sqlite:";
  if (driver_) return;
  driver_ = connection_string_.starts_with(kSqlite) ? OpenSqlite(connection_string_.substr(kSqlite.size()))
                                                    : OpenOdbc(connection_string_);
}

void Connection::Close() {
  driver_.reset();
  in_transaction_ = false;
}

ResultSet Connection::Query(std::string_view sql, const Parameters& parameters) {
  return Run([&](Driver& driver) { return driver.Query(Translate(sql, driver.dialect()).sql, parameters); });
}

std::int64_t Connection::Execute(std::string_view sql, const Parameters& parameters) {
  return Run([&](Driver& driver) {
    const Translation translation = Translate(sql, driver.dialect());
    if (!translation.is_block || in_transaction_) return driver.Execute(translation.sql, parameters);
    Transaction transaction(*this);
    const std::int64_t changed = driver.Execute(translation.sql, parameters);
    transaction.Commit();
    return changed;
  });
}

Transaction::Transaction(Connection& connection) : connection_(connection) {
  if (connection_.in_transaction_) throw std::logic_error("transactions do not nest");
  connection_.Run([](Driver& driver) { driver.Begin(); });
  connection_.in_transaction_ = true;
}

Transaction::~Transaction() {
  if (!connection_.in_transaction_) return;
  connection_.in_transaction_ = false;
  try {
    connection_.driver_->Rollback();
  } catch (const Error&) {
    connection_.Close();  // ending the session undoes the transaction too
  }
}

void Transaction::Commit() {
  connection_.Run([](Driver& driver) { driver.Commit(); });
  connection_.in_transaction_ = false;
}

}  // namespace reentrust::db
