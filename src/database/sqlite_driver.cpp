#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "database/driver.h"
#include "platform/gbk.h"

namespace reentrust::db {
namespace {

using platform::GbkToUtf8;
using platform::Utf8ToGbk;

template <auto Release>
struct Releaser {
  void operator()(auto* handle) const { Release(handle); }
};
using Database = std::unique_ptr<sqlite3, Releaser<sqlite3_close>>;
using Statement = std::unique_ptr<sqlite3_stmt, Releaser<sqlite3_finalize>>;

using Clock = std::chrono::steady_clock;

constexpr int kStepsBetweenTimeChecks = 100'000;

int Bind(sqlite3_stmt* statement, int index, std::int32_t value) { return sqlite3_bind_int(statement, index, value); }

int Bind(sqlite3_stmt* statement, int index, double value) { return sqlite3_bind_double(statement, index, value); }

int Bind(sqlite3_stmt* statement, int index, const std::string& value) {
  const std::string utf8 = GbkToUtf8(value);
  return sqlite3_bind_text64(statement, index, utf8.data(), utf8.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void AddCell(ResultSet& result, sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
      return result.AddCell(std::nullopt);
    case SQLITE_INTEGER:
      return result.AddCell(std::to_string(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
      return result.AddCell(PlainDecimal(sqlite3_column_double(statement, column)));
    default:
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      return result.AddCell(Utf8ToGbk({text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))}));
  }
}

class SqliteDriver final : public Driver {
 public:
  SqliteDriver(const std::string& path, std::chrono::seconds limit) : limit_(limit) {
    // SQLite would take these two for a new temporary database.
    if (path.empty() || path == ":memory:") throw Error("sqlite: needs the path of a database file");
    sqlite3* handle = nullptr;
    const int status =
        sqlite3_open_v2(GbkToUtf8(path).c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    database_.reset(handle);
    if (status != SQLITE_OK) throw Error(std::string(sqlite3_errstr(status)) + ": " + path);
    sqlite3_progress_handler(
        handle, kStepsBetweenTimeChecks, [](void* self) -> int { return static_cast<SqliteDriver*>(self)->IsLate(); },
        this);
    Execute("pragma journal_mode = wal; pragma synchronous = full", {});
  }

  Dialect dialect() const override { return Dialect::kSqlite; }

  ResultSet Query(const std::string& sql, const Parameters& parameters) override {
    deadline_ = Clock::now() + limit_;
    const std::string utf8 = GbkToUtf8(sql);
    const char* rest = utf8.c_str();
    const Statement statement = Prepare(rest, parameters);
    const int columns = sqlite3_column_count(statement.get());
    ResultSet result;
    for (int i = 0; i < columns; ++i) result.AddColumn(Utf8ToGbk(sqlite3_column_name(statement.get(), i)));
    while (Step(statement)) {
      for (int i = 0; i < columns; ++i) AddCell(result, statement.get(), i);
    }
    return result;
  }

  std::int64_t Execute(const std::string& sql, const Parameters& parameters) override {
    deadline_ = Clock::now() + limit_;
    const std::string utf8 = GbkToUtf8(sql);
    const char* rest = utf8.c_str();
    std::int64_t changed = 0;
    while (const Statement statement = Prepare(rest, parameters)) {
      const std::int64_t before = sqlite3_total_changes64(database_.get());
      while (Step(statement)) {
      }
      // The total includes what triggers did; the last count does not, but outlives statements that change nothing.
      if (sqlite3_total_changes64(database_.get()) != before) changed += sqlite3_changes64(database_.get());
    }
    return changed;
  }

  // Takes the write lock at once: a transaction that began by reading could not wait for it later.
  void Begin() override { Execute("begin immediate", {}); }
  void Commit() override { Execute("commit", {}); }

  // Some errors have rolled the transaction back already.
  void Rollback() override {
    if (!sqlite3_get_autocommit(database_.get())) Execute("rollback", {});
  }

 private:
  bool IsLate() const { return Clock::now() > deadline_; }

  // Waits for another connection's lock as a database server would: until the statement's time is up.
  template <typename Call>
  int WhenUnlocked(Call call) const {
    int status;
    while ((status = call()) == SQLITE_BUSY && !IsLate()) std::this_thread::sleep_for(std::chrono::microseconds(500));
    return status;
  }

  void Check(int status) const {
    if (status == SQLITE_OK) return;
    const std::string text = Utf8ToGbk(sqlite3_errmsg(database_.get()));
    if (status == SQLITE_BUSY || status == SQLITE_INTERRUPT) throw TimedOut("statement timeout: " + text);
    throw Error(text);
  }

  // Takes the first statement off `sql`; null when none is left.
  Statement Prepare(const char*& sql, const Parameters& parameters) {
    const char* const start = sql;
    sqlite3_stmt* handle = nullptr;
    Check(WhenUnlocked([&] { return sqlite3_prepare_v2(database_.get(), start, -1, &handle, &sql); }));
    Statement statement(handle);
    if (!statement) return statement;
    if (sqlite3_bind_parameter_count(handle) != std::ssize(parameters)) throw Error("wrong number of parameters");
    int index = 0;
    for (const Value& parameter : parameters) {
      Check(std::visit([&](const auto& value) { return Bind(handle, ++index, value); }, parameter));
    }
    return statement;
  }

  // Whether there is another row.
  bool Step(const Statement& statement) {
    const int status = WhenUnlocked([&] { return sqlite3_step(statement.get()); });
    if (status != SQLITE_ROW && status != SQLITE_DONE) Check(status);
    return status == SQLITE_ROW;
  }

  const std::chrono::seconds limit_;
  Clock::time_point deadline_;  // of the statement that is running
  Database database_;
};

}  // namespace

std::unique_ptr<Driver> OpenSqlite(const std::string& path, std::chrono::seconds limit) {
  return std::make_unique<SqliteDriver>(path, limit);
}

}  // namespace reentrust::db
