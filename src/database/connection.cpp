/*
 * Runs Oracle SQL on whichever driver the connection string selects, translating each statement
 * into that driver's dialect first. Calls on an open driver go through Run, which closes a broken
 * connection and counts the changes whose outcome is unknown; opening, closing and rollback handle
 * their errors themselves. InDriver publishes the start and number of each call for a watching
 * thread. Transaction shares the connection's flag, which decides who commits.
 */
#include "database/connection.h"

#include <algorithm>

#include "database/driver.h"
#include "platform/gbk.h"

namespace reentrust::db {
namespace {

// A driver quotes the value that it could not use, and after a typing error that value runs on into the password. The
// quotation may be cut short or split, so it is known by the keyword and the two bytes that follow it.
std::string WithoutPassword(std::string_view text, std::string_view connection_string) {
  const std::string quoting = platform::ToLower(text);
  const std::string source = platform::ToLower(connection_string);
  std::size_t size = text.size();
  for (const std::string_view keyword : {"pwd", "password"}) {
    for (std::size_t at = source.find(keyword); at != source.npos; at = source.find(keyword, at + 1)) {
      // With "PWD=x1" in the connection string the text is cut at the first "pwd=x", in any case
      // of letters. A keyword that is not found gives npos, which min ignores. Each occurrence is
      // tried, as "pwd" may also stand inside another value.
      size = std::min(size, quoting.find(source.substr(at, keyword.size() + 2)));
    }
  }
  return std::string(text.substr(0, size)) + (size < text.size() ? "... (the rest may hold the password)" : "");
}

// Across all connections, so that a watch that sees several never takes one call for another.
std::atomic<std::uint64_t> calls = 0;

}  // namespace

class Connection::InDriver {
 public:
  explicit InDriver(Connection& connection) : connection_(connection) {
    // The start is stored before the number, and Current reads them the other way round. A number
    // other than 0 therefore never comes with the start of an earlier call.
    connection_.call_start_ = platform::TickCount();
    connection_.current_call_ = ++calls;
  }
  ~InDriver() { connection_.current_call_ = 0; }
  InDriver(const InDriver&) = delete;
  InDriver& operator=(const InDriver&) = delete;

 private:
  Connection& connection_;
};

Connection::Connection(std::string connection_string, std::chrono::seconds limit)
    : connection_string_(std::move(connection_string)), limit_(limit) {}

Connection::~Connection() { Close(); }

// The marker ends with the try block, before a handler runs, so Close can set its own. A timeout
// leaves the connection open, while a lost connection closes it. Either one raises the doubts if
// the operation would have made a change durable.
template <typename Operation>
auto Connection::Run(bool commits, Operation operation) {
  if (!driver_) throw ConnectionLost("not connected to the database");
  try {
    const InDriver in_driver(*this);
    return operation(*driver_);
  } catch (const ConnectionLost&) {
    if (commits) ++doubts_;
    Close();
    throw;
  } catch (const TimedOut&) {
    if (commits) ++doubts_;
    throw;
  }
}

void Connection::Open() {
  constexpr std::string_view kSqlite = "sqlite:";
  if (driver_) return;
  try {
    const InDriver in_driver(*this);
    driver_ = connection_string_.starts_with(kSqlite) ? OpenSqlite(connection_string_.substr(kSqlite.size()), limit_)
                                                      : OpenOdbc(connection_string_, limit_);
  } catch (const Error& error) {
    // Only the text survives: a ConnectionLost leaves here as a plain Error, known by the code in
    // its message.
    throw Error(WithoutPassword(error.what(), connection_string_));
  }
}

Connection::Call Connection::Current() const {
  const std::uint64_t number = current_call_;
  return {number,
          number == 0 ? std::chrono::milliseconds(0) : std::chrono::milliseconds(platform::TicksSince(call_start_)),
          limit_};
}

void Connection::Close() {
  const InDriver in_driver(*this);  // a driver may say goodbye to the server
  driver_.reset();
  // Tells a Transaction that still exists that there is nothing left to roll back.
  in_transaction_ = false;
}

ResultSet Connection::Query(std::string_view sql, const Parameters& parameters) {
  return Run(false, [&](Driver& driver) { return driver.Query(Translate(sql, driver.dialect()).sql, parameters); });
}

std::int64_t Connection::Execute(std::string_view sql, const Parameters& parameters) {
  const Translation translation = Run(false, [&](Driver& driver) { return Translate(sql, driver.dialect()); });
  std::optional<Transaction> transaction;
  // A block outside a transaction gets one of its own, so that a failure part way undoes all of
  // it. If the statement throws, the destructor rolls back.
  if (translation.is_block && !in_transaction_) transaction.emplace(*this);
  // The flag is read after the transaction may have begun. For such a block the statement then
  // counts as not committing, and a doubt can arise only in Commit below.
  const std::int64_t changed =
      Run(!in_transaction_, [&](Driver& driver) { return driver.Execute(translation.sql, parameters); });
  if (transaction) transaction->Commit();
  return changed;
}

Transaction::Transaction(Connection& connection) : connection_(connection) {
  if (connection_.in_transaction_) throw std::logic_error("transactions do not nest");
  // The flag is set only after Begin succeeds, so a failed start leaves the connection outside a
  // transaction.
  connection_.Run(false, [](Driver& driver) { driver.Begin(); });
  connection_.in_transaction_ = true;
}

Transaction::~Transaction() {
  // The flag is down after a commit and after a lost connection. In the second case there is no
  // driver left to call.
  if (!connection_.in_transaction_) return;
  connection_.in_transaction_ = false;
  try {
    const Connection::InDriver in_driver(connection_);
    connection_.driver_->Rollback();
  } catch (const Error&) {
    connection_.Close();  // ending the session undoes the transaction too
  }
}

void Transaction::Commit() {
  // If this throws without closing the connection, the flag stays up and the destructor rolls
  // back.
  connection_.Run(true, [](Driver& driver) { driver.Commit(); });
  connection_.in_transaction_ = false;
}

}  // namespace reentrust::db
