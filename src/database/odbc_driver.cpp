#include <algorithm>
#include <array>
#include <span>

#include "database/driver.h"
#include "platform/gbk.h"
#include "platform/odbc.h"

namespace reentrust::db {
namespace {

using platform::Gb18030ToGbk;
using platform::GbkToGb18030;

// A server that never answers must not hold a thread, and with it the stop, for ever.
constexpr std::chrono::seconds kLoginLimit(15);

SQLCHAR* Chars(const char* text) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(text)); }

SQLPOINTER Attribute(std::uintptr_t value) { return reinterpret_cast<SQLPOINTER>(value); }

SQLPOINTER Attribute(std::chrono::seconds limit) { return Attribute(static_cast<std::uintptr_t>(limit.count())); }

// An error is known by the start of its SQLSTATE, or by Oracle's own code in its text: that driver gives most errors
// the general state. Class 08 is the standard's; 57P0x is PostgreSQL ending the session.
constexpr std::string_view kLostSigns[] = {"ORA-00028", "ORA-00031", "ORA-01012", "ORA-01089", "ORA-01092",
                                           "ORA-02396", "ORA-03113", "ORA-03114", "ORA-03135", "ORA-12537",
                                           "ORA-12547", "ORA-12570", "ORA-12571", "08",        "57P0"};
constexpr std::string_view kDeadlockSigns[] = {"ORA-00060", "40001", "40P01"};
constexpr std::string_view kTimeoutSigns[] = {"ORA-01013", "HYT0", "57014", "55P03"};

// PostgreSQL answers so to every statement of a transaction that has failed.
constexpr std::string_view kInFailedTransaction = "[25P02]";

struct Diagnostic {
  std::string state;
  std::string message;
};

[[noreturn]] void Throw(const std::vector<Diagnostic>& records) {
  std::string text;
  for (const auto& [state, message] : records) text += (text.empty() ? "[" : " [") + state + "] " + message;
  std::ranges::replace(text, '\n', ' ');
  const auto shows = [&](std::span<const std::string_view> signs) {
    return std::ranges::find_first_of(records, signs, [](const Diagnostic& record, std::string_view sign) {
             return sign.starts_with("ORA-") ? record.message.find(sign) != sign.npos : record.state.starts_with(sign);
           }) != records.end();
  };
  if (shows(kLostSigns)) throw ConnectionLost(text);
  if (shows(kDeadlockSigns)) throw Deadlock(text);
  if (shows(kTimeoutSigns)) throw TimedOut(text);
  throw Error(text.empty() ? "an ODBC call failed and gave no reason" : text);
}

class Handle {
 public:
  explicit Handle(SQLSMALLINT type, const Handle* parent = nullptr) : type_(type) {
    const SQLRETURN status = SQLAllocHandle(type, parent ? parent->handle_ : SQL_NULL_HANDLE, &handle_);
    if (parent) parent->Check(status);
    if (!SQL_SUCCEEDED(status)) throw Error("ODBC cannot be started");
  }
  ~Handle() { SQLFreeHandle(type_, handle_); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  SQLHANDLE get() const { return handle_; }

  // Throws the diagnostics of a call that failed. Returns false for "no data". A message joins the server's words, in
  // the session's encoding, to the driver's and its library's, in the locale's. The driver manager's wide form would
  // read them all in the locale's, which garbles the server's GBK under a UTF-8 locale.
  bool Check(SQLRETURN status) const {
    if (SQL_SUCCEEDED(status) || status == SQL_NO_DATA) return status != SQL_NO_DATA;
    std::vector<Diagnostic> records;
    char state[6] = {};
    char message[1024] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT size = 0;
    for (SQLSMALLINT record = 1; SQL_SUCCEEDED(
             SQLGetDiagRec(type_, handle_, record, Chars(state), &native, Chars(message), sizeof message, &size));
         ++record) {
      records.push_back({state, platform::ForeignToGbk(message)});
    }
    Throw(records);
  }

 private:
  SQLSMALLINT type_;
  SQLHANDLE handle_ = SQL_NULL_HANDLE;
};

// "15,5000" and ".5" become "15.5" and "0.5": a driver pads to the column's scale and follows the session's language.
void NormalizeNumber(std::string& text) {
  const std::size_t point = text.find_first_of(".,");
  if (point == text.npos) return;
  text[point] = '.';
  if (text.find_first_of("eE") == text.npos) text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  if (point == 0 || text[point - 1] == '-') text.insert(point, 1, '0');
}

// What every statement of a session goes by.
struct Session {
  Handle connection;
  std::chrono::seconds limit;
  bool speaks_gb18030 = false;

  std::string Outgoing(std::string text) const { return speaks_gb18030 ? GbkToGb18030(std::move(text)) : text; }
};

class Statement {
 public:
  // Runs the statement.
  Statement(const Session& session, const std::string& sql, Parameters parameters)
      : session_(session), handle_(SQL_HANDLE_STMT, &session.connection) {
    SQLSetStmtAttr(handle_.get(), SQL_ATTR_QUERY_TIMEOUT, Attribute(session.limit), 0);
    SQLUSMALLINT index = 0;
    for (Value& parameter : parameters) std::visit([&](auto& value) { Bind(++index, value); }, parameter);
    handle_.Check(SQLExecDirect(handle_.get(), Chars(session.Outgoing(sql).c_str()), SQL_NTS));
  }

  std::int64_t CountChanges() {
    std::int64_t changed = 0;
    SQLRETURN more;
    do {
      SQLLEN count = 0;
      handle_.Check(SQLRowCount(handle_.get(), &count));
      changed += std::max<SQLLEN>(count, 0);
      more = SQLMoreResults(handle_.get());
    } while (handle_.Check(more));
    return changed;
  }

  ResultSet FetchAll() {
    ResultSet result;
    const std::vector<bool> numeric = DescribeColumns(result);
    std::string text;
    while (handle_.Check(SQLFetch(handle_.get()))) {
      for (SQLUSMALLINT column = 1; column <= numeric.size(); ++column) {
        const bool present = ReadCell(column, text);
        if (numeric[column - 1]) NormalizeNumber(text);
        if (session_.speaks_gb18030) text = Gb18030ToGbk(std::move(text));
        result.AddCell(present ? std::optional<std::string_view>(text) : std::nullopt);
      }
    }
    return result;
  }

 private:
  void Bind(SQLUSMALLINT index, const std::int32_t& value) { Bind(index, SQL_C_SLONG, SQL_INTEGER, &value, 0); }
  void Bind(SQLUSMALLINT index, const double& value) { Bind(index, SQL_C_DOUBLE, SQL_DOUBLE, &value, 0); }
  void Bind(SQLUSMALLINT index, std::string& value) {
    value = session_.Outgoing(value);
    Bind(index, SQL_C_CHAR, SQL_VARCHAR, value.c_str(), value.size() + 1);
  }
  void Bind(SQLUSMALLINT index, SQLSMALLINT c_type, SQLSMALLINT sql_type, const void* data, std::size_t size) {
    handle_.Check(SQLBindParameter(handle_.get(), index, SQL_PARAM_INPUT, c_type, sql_type, size, 0,
                                   const_cast<void*>(data), static_cast<SQLLEN>(size), nullptr));
  }

  // Returns which of the columns hold numbers with a fraction.
  std::vector<bool> DescribeColumns(ResultSet& result) {
    SQLSMALLINT count = 0;
    handle_.Check(SQLNumResultCols(handle_.get(), &count));
    std::vector<bool> numeric;
    for (SQLUSMALLINT column = 1; column <= count; ++column) {
      char name[256] = {};
      SQLSMALLINT name_size = 0, type = 0, scale = 0, nullable = 0;
      SQLULEN size = 0;
      handle_.Check(
          SQLDescribeCol(handle_.get(), column, Chars(name), sizeof name, &name_size, &type, &size, &scale, &nullable));
      result.AddColumn(name);
      numeric.push_back(type == SQL_NUMERIC || type == SQL_DECIMAL || type == SQL_FLOAT || type == SQL_REAL ||
                        type == SQL_DOUBLE);
    }
    return numeric;
  }

  // False for a null. A long value comes in pieces.
  bool ReadCell(SQLUSMALLINT column, std::string& text) {
    text.clear();
    SQLLEN left = 0;
    while (handle_.Check(SQLGetData(handle_.get(), column, SQL_C_CHAR, buffer_.data(), std::ssize(buffer_), &left))) {
      if (left == SQL_NULL_DATA) return false;
      const bool complete = left != SQL_NO_TOTAL && left < std::ssize(buffer_);
      text.append(buffer_.data(), complete ? static_cast<std::size_t>(left) : std::string_view(buffer_.data()).size());
      if (complete) break;
    }
    return true;
  }

  const Session& session_;
  Handle handle_;
  std::array<char, 512> buffer_;
};

struct Environment : Handle {
  Environment() : Handle(SQL_HANDLE_ENV) {
    Check(SQLSetEnvAttr(get(), SQL_ATTR_ODBC_VERSION, Attribute(SQL_OV_ODBC3), 0));
  }
};

// A connection that is logged in for as long as this lasts.
class Login {
 public:
  Login(const Handle& connection, const std::string& connection_string) : connection_(connection.get()) {
    SQLSetConnectAttr(connection_, SQL_ATTR_LOGIN_TIMEOUT, Attribute(kLoginLimit), 0);
    const SQLRETURN status = SQLDriverConnect(connection_, nullptr, Chars(connection_string.c_str()), SQL_NTS, nullptr,
                                              0, nullptr, SQL_DRIVER_NOPROMPT);
    if (!connection.Check(status)) throw Error("the connection string names no database");
  }

  ~Login() {
    SQLEndTran(SQL_HANDLE_DBC, connection_, SQL_ROLLBACK);  // a driver refuses to disconnect in a transaction
    SQLDisconnect(connection_);
  }

  Login(const Login&) = delete;
  Login& operator=(const Login&) = delete;

 private:
  SQLHDBC connection_;
};

class OdbcDriver final : public Driver {
 public:
  OdbcDriver(const std::string& connection_string, std::chrono::seconds limit)
      : session_{Handle(SQL_HANDLE_DBC, &environment_), limit}, login_(connection(), connection_string) {
    // For a commit, which is no statement. Not every driver has it.
    SQLSetConnectAttr(connection().get(), SQL_ATTR_CONNECTION_TIMEOUT, Attribute(limit), 0);
    char product[64] = {};
    SQLSMALLINT size = 0;
    SQLGetInfo(connection().get(), SQL_DBMS_NAME, product, sizeof product, &size);
    if (std::string_view(product).starts_with("PostgreSQL")) PreparePostgreSql();
  }

  Dialect dialect() const override { return dialect_; }

  ResultSet Query(const std::string& sql, const Parameters& parameters) override {
    return Watched([&] { return Statement(session_, sql, parameters).FetchAll(); });
  }

  std::int64_t Execute(const std::string& sql, const Parameters& parameters) override {
    return Watched([&] { return Statement(session_, sql, parameters).CountChanges(); });
  }

  void Begin() override { SetAutocommit(SQL_AUTOCOMMIT_OFF); }
  void Commit() override { End(SQL_COMMIT); }
  void Rollback() override { End(SQL_ROLLBACK); }

 private:
  const Handle& connection() const { return session_.connection; }

  // Asked for GBK, PostgreSQL fails a whole query for one character that GBK lacks. Its driver also sets the time limit
  // once only, with the first statement, so that must be one that no rollback undoes.
  void PreparePostgreSql() {
    dialect_ = Dialect::kPostgreSql;
    const ResultSet switched = Query(
        "select set_config('client_encoding', 'GB18030', false)"
        " where current_setting('client_encoding') = 'GBK' and current_setting('server_encoding') = 'UTF8'",
        {});
    session_.speaks_gb18030 = switched.RowCount() > 0;
  }

  // No list of codes is complete, so after any other error the session has to show that it is alive.
  template <typename Call>
  std::invoke_result_t<Call> Watched(Call call) {
    try {
      return call();
    } catch (const Interrupted&) {
      throw;
    } catch (const Error& error) {
      if (!IsAlive()) throw ConnectionLost(error.what());
      throw;
    }
  }

  bool IsAlive() const {
    try {
      Statement(session_, Translate(kProbe, dialect_).sql, {}).FetchAll();
      return true;
    } catch (const Error& error) {
      return std::string_view(error.what()).starts_with(kInFailedTransaction);
    }
  }

  void SetAutocommit(std::uintptr_t mode) {
    Watched(
        [&] { connection().Check(SQLSetConnectAttr(connection().get(), SQL_ATTR_AUTOCOMMIT, Attribute(mode), 0)); });
  }

  void End(SQLSMALLINT how) {
    Watched([&] { connection().Check(SQLEndTran(SQL_HANDLE_DBC, connection().get(), how)); });
    SetAutocommit(SQL_AUTOCOMMIT_ON);
  }

  Environment environment_;
  Session session_;
  Login login_;
  Dialect dialect_ = Dialect::kOracle;
};

}  // namespace

std::unique_ptr<Driver> OpenOdbc(const std::string& connection_string, std::chrono::seconds limit) {
  return std::make_unique<OdbcDriver>(connection_string, limit);
}

}  // namespace reentrust::db
