#include <algorithm>
#include <array>

#include "database/driver.h"
#include "platform/odbc.h"

namespace reentrust::db {
namespace {

// A server that never answers must not hold a thread, and with it the stop, for ever.
constexpr std::uintptr_t kLoginSeconds = 15;

SQLCHAR* Chars(const char* text) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(text)); }

SQLPOINTER Attribute(std::uintptr_t value) { return reinterpret_cast<SQLPOINTER>(value); }

// Class 08 is the standard's; 57P0x is PostgreSQL shutting down. Oracle's driver may give only its own code.
bool MeansConnectionLost(std::string_view state, std::string_view message) {
  constexpr std::string_view kOracleCodes[] = {"ORA-03113", "ORA-03114", "ORA-03135", "ORA-00028", "ORA-01012"};
  return state.starts_with("08") || state.starts_with("57P0") ||
         std::ranges::any_of(kOracleCodes, [&](std::string_view code) { return message.find(code) != message.npos; });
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

  // Throws the diagnostics of a call that failed. Returns false for "no data".
  bool Check(SQLRETURN status) const {
    if (SQL_SUCCEEDED(status) || status == SQL_NO_DATA) return status != SQL_NO_DATA;
    std::string text;
    bool lost = false;
    char state[6] = {};
    char message[1024] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT size = 0;
    for (SQLSMALLINT record = 1; SQL_SUCCEEDED(
             SQLGetDiagRec(type_, handle_, record, Chars(state), &native, Chars(message), sizeof message, &size));
         ++record) {
      text.append(text.empty() ? "[" : " [").append(state).append("] ").append(message);
      lost |= MeansConnectionLost(state, message);
    }
    std::ranges::replace(text, '\n', ' ');
    if (lost) throw ConnectionLost(text);
    throw Error(text.empty() ? "an ODBC call failed and gave no reason" : text);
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

class Statement {
 public:
  // Runs the statement. The parameters must outlive this call only.
  Statement(const Handle& connection, const std::string& sql, const Parameters& parameters)
      : handle_(SQL_HANDLE_STMT, &connection) {
    SQLUSMALLINT index = 0;
    for (const Value& parameter : parameters) std::visit([&](const auto& value) { Bind(++index, value); }, parameter);
    handle_.Check(SQLExecDirect(handle_.get(), Chars(sql.c_str()), SQL_NTS));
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
        result.AddCell(present ? std::optional<std::string_view>(text) : std::nullopt);
      }
    }
    return result;
  }

 private:
  void Bind(SQLUSMALLINT index, const std::int32_t& value) { Bind(index, SQL_C_SLONG, SQL_INTEGER, &value, 0); }
  void Bind(SQLUSMALLINT index, const double& value) { Bind(index, SQL_C_DOUBLE, SQL_DOUBLE, &value, 0); }
  void Bind(SQLUSMALLINT index, const std::string& value) {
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

  Handle handle_;
  std::array<char, 512> buffer_;
};

struct Environment : Handle {
  Environment() : Handle(SQL_HANDLE_ENV) {
    Check(SQLSetEnvAttr(get(), SQL_ATTR_ODBC_VERSION, Attribute(SQL_OV_ODBC3), 0));
  }
};

class OdbcDriver final : public Driver {
 public:
  explicit OdbcDriver(const std::string& connection_string) : connection_(SQL_HANDLE_DBC, &environment_) {
    SQLSetConnectAttr(connection_.get(), SQL_ATTR_LOGIN_TIMEOUT, Attribute(kLoginSeconds), 0);
    const SQLRETURN status = SQLDriverConnect(connection_.get(), nullptr, Chars(connection_string.c_str()), SQL_NTS,
                                              nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    if (!connection_.Check(status)) throw Error("the connection string names no database");
    char product[64] = {};
    SQLSMALLINT size = 0;
    SQLGetInfo(connection_.get(), SQL_DBMS_NAME, product, sizeof product, &size);
    if (std::string_view(product).starts_with("PostgreSQL")) dialect_ = Dialect::kPostgreSql;
  }

  ~OdbcDriver() override {
    SQLEndTran(SQL_HANDLE_DBC, connection_.get(), SQL_ROLLBACK);  // a driver refuses to disconnect in a transaction
    SQLDisconnect(connection_.get());
  }

  Dialect dialect() const override { return dialect_; }

  ResultSet Query(const std::string& sql, const Parameters& parameters) override {
    return Watched([&] { return Statement(connection_, sql, parameters).FetchAll(); });
  }

  std::int64_t Execute(const std::string& sql, const Parameters& parameters) override {
    return Watched([&] { return Statement(connection_, sql, parameters).CountChanges(); });
  }

  void Begin() override { SetAutocommit(SQL_AUTOCOMMIT_OFF); }
  void Commit() override { End(SQL_COMMIT); }
  void Rollback() override { End(SQL_ROLLBACK); }

 private:
  // A driver does not always say in its diagnostics that the error took the connection with it.
  template <typename Call>
  std::invoke_result_t<Call> Watched(Call call) {
    try {
      return call();
    } catch (const ConnectionLost&) {
      throw;
    } catch (const Error& error) {
      SQLUINTEGER dead = SQL_CD_FALSE;
      SQLGetConnectAttr(connection_.get(), SQL_ATTR_CONNECTION_DEAD, &dead, sizeof dead, nullptr);
      if (dead == SQL_CD_TRUE) throw ConnectionLost(error.what());
      throw;
    }
  }

  void SetAutocommit(std::uintptr_t mode) {
    Watched([&] { connection_.Check(SQLSetConnectAttr(connection_.get(), SQL_ATTR_AUTOCOMMIT, Attribute(mode), 0)); });
  }

  void End(SQLSMALLINT how) {
    Watched([&] { connection_.Check(SQLEndTran(SQL_HANDLE_DBC, connection_.get(), how)); });
    SetAutocommit(SQL_AUTOCOMMIT_ON);
  }

  Environment environment_;
  Handle connection_;
  Dialect dialect_ = Dialect::kOracle;
};

}  // namespace

std::unique_ptr<Driver> OpenOdbc(const std::string& connection_string) {
  return std::make_unique<OdbcDriver>(connection_string);
}

}  // namespace reentrust::db
