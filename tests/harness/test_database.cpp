/*
 * Creates a database for one test on SQLite or PostgreSQL, fills it with orders and makes its
 * updates fail on demand. The constructor makes an empty database under a random name and loads
 * the schema and reference data; the destructor drops the one made on a server. Changes go through
 * Execute, each call in its own transaction, and Text turns a query's result into one string to
 * compare. Refuse works on both backends, while the cuts and counted failures use PostgreSQL
 * functions and sequences. HeldLock keeps a second connection inside an open transaction.
 */
#include "tests/harness/test_database.h"

#include <algorithm>
#include <random>
#include <span>

#include "platform/process.h"
#include "support/text.h"

namespace reentrust::test {
namespace {

using db::Quote;

// Legs are numbered from here to keep clear of the orders' own numbers: order 7 gets legs
// 100000014 and 100000015.
constexpr std::int32_t kFirstLeg = 100'000'000;

// Uses a short-lived connection and no transaction, since PostgreSQL refuses to create or drop a
// database inside one.
void OnServer(const std::string& server, const std::string& sql) {
  db::Connection connection(server);
  connection.Open();
  connection.Execute(sql);
}

// Each row in rows starts with a comma, and substr drops the first. Without rows there is no
// statement, as "values" with nothing after it would be an error.
std::string Insert(std::string_view into, const std::string& rows) {
  return rows.empty() ? "" : StrCat("insert into ", into, " values ", rows.substr(1), ";");
}

// Every order becomes a request in treentrusts and an entrust under the same number, which serves
// as batch number too. Class k puts the entrust into tentrustscombi and adds two legs to
// tentrusts; other classes go into tentrusts directly.
std::string InsertOrders(std::span<const Order> orders) {
  std::string requests, singles, combinations, legs;
  for (const Order& order : orders) {
    const std::int32_t number = order.serial_no;
    const bool combination = order.busin_class == "k";
    // The script travels in the third-party reference: order 7 with script "x" is stored as "7:x",
    // and without one as "7".
    const std::string reference = StrCat(number, order.script.empty() ? "" : ":", order.script);
    const std::string common =
        StrCat(number, ",", number, ",30,1001,", Quote(order.market), ",", Quote(order.code), ",", Quote(order.code),
               ",'1',", Quote(order.busin_class), ",", Quote(order.direction), ",", order.amount, ",", order.amount,
               ",", Quote(reference));
    StrAppend(requests, ",(", number, ",", number, ",", Quote(order.status), combination ? ",'1'," : ",'0',", number,
              ",'0',10.5,'0',1001,7)");
    if (combination) {
      StrAppend(combinations, ",(", common, ",20)");
    } else {
      StrAppend(singles, ",(", common, ",", Quote(order.special_flag), ")");
    }
    for (int leg = 0; combination && leg < 2; ++leg) {
      StrAppend(legs, ",(", kFirstLeg + 2 * number + leg, ",", number, ",30,'leg", leg, "')");
    }
  }
  constexpr std::string_view kCommon =
      "(l_entrust_serial_no, l_batch_serial_no, l_basecombi_id, l_operator_no, c_market_no, vc_report_code, "
      "vc_inter_code,"
      " c_invest_type, c_busin_class, c_entrust_direction, l_entrust_amount, l_cancel_amount, vc_third_reff,";
  return Insert(StrCat("tentrusts ", kCommon, " c_special_flag)"), singles) +
         Insert(StrCat("tentrustscombi ", kCommon, " l_asset_id)"), combinations) +
         Insert("tentrusts (l_entrust_serial_no, l_batch_serial_no, l_basecombi_id, vc_report_code)", legs) +
         Insert(
             "treentrusts (l_reentrust_serial_no, l_cancel_serial_no, c_reentrust_status, c_is_cmmtftr, "
             "l_wthdrw_rvk_time,"
             " c_price_type, en_entrust_price, c_amount_type, l_operator_no, l_message_subtype)",
             requests);
}

}  // namespace

std::string PostgresServer() { return platform::EnvironmentValue("REENTRUST_TEST_POSTGRES"); }

// These fill an Order by position: number, market, code, business class, direction, amount,
// script. The other fields keep their defaults. Repo differs from Stock only in its direction.
Order Stock(std::int32_t serial_no, std::string script) { return {serial_no, "1", "600001", "1", "1", 1000, script}; }
Order Repo(std::int32_t serial_no, std::string script) { return {serial_no, "1", "600001", "1", "5", 1000, script}; }
Order Margin(std::int32_t serial_no, std::string script) { return {serial_no, "2", "000001", "x", "1", 1000, script}; }
Order StockOption(std::int32_t serial_no, std::string script) {
  return {serial_no, "1", "10000001", "r", "V", 10, script};
}
Order IndexOption(std::int32_t serial_no, std::string script) {
  return {serial_no, "7", "IO0001", "r", "V", 10, script};
}
Order Future(std::int32_t serial_no, std::string script) { return {serial_no, "3", "cu0001", "4", "V", 10, script}; }
Order HongKong(std::int32_t serial_no, std::string script) { return {serial_no, "n", "00001", "1", "1", 1000, script}; }
// Class k is the one that InsertOrders stores as a combination with two legs.
Order Arbitrage(std::int32_t serial_no, std::string script) {
  return {serial_no, "9", "SPm0001", "k", "V", 10, script};
}

TestDatabase::TestDatabase(Backend backend, const std::string& server)
    : backend_(backend), server_(server), name_(StrCat("test_", std::random_device()())) {
  if (backend == Backend::kSqlite) {
    // SQLite takes an empty file for an empty database.
    SetFileContents(folder_ / name_, "");
    connection_string_ = "sqlite:" + platform::PathToGbk(folder_ / name_);
  } else {
    constexpr std::string_view kDefault = "Database=postgres";
    OnServer(server, "create database " + name_);
    // The server's string must contain "Database=postgres"; if it does not, replace throws
    // std::out_of_range.
    connection_string_ = std::string(server).replace(server.find(kDefault), kDefault.size(), "Database=" + name_);
  }
  connection_.emplace(connection_string_);
  const std::filesystem::path scripts = platform::GbkToPath(REENTRUST_SOURCE "/sim/database");
  Execute(platform::Utf8ToGbk(FileContents(scripts / "schema.sql") + FileContents(scripts / "reference.sql")));
}

TestDatabase::~TestDatabase() {
  connection_.reset();
  // The force option ends sessions that are still connected, which would otherwise make the drop
  // fail.
  if (backend_ == Backend::kPostgres) OnServer(server_, "drop database " + name_ + " with (force)");
}

void TestDatabase::Execute(const std::string& sql) {
  connection_->Open();
  db::Transaction transaction(*connection_);
  connection_->Execute(sql);
  transaction.Commit();
}

db::ResultSet TestDatabase::Query(const std::string& sql) {
  connection_->Open();
  return connection_->Query(sql);
}

// Columns are joined by colons and rows by spaces, so two rows of two columns read "5000:0
// 4000:6".
std::string TestDatabase::Text(const std::string& sql) {
  const db::ResultSet result = Query(sql);
  std::string text;
  for (std::size_t row = 0; row < result.RowCount(); ++row) {
    for (std::size_t column = 0; column < result.ColumnCount(); ++column) {
      StrAppend(text, column > 0 ? ":" : row > 0 ? " " : "", result.At(row, column).AsString());
    }
  }
  return text;
}

void TestDatabase::Add(const std::vector<Order>& orders) {
  for (std::span<const Order> rest(orders); !rest.empty();) {
    // Keeps each statement to a bounded size: 4500 orders go in as 2000, 2000 and 500, each part
    // in its own transaction.
    const std::size_t count = std::min<std::size_t>(rest.size(), 2000);
    Execute(InsertOrders(rest.first(count)));
    rest = rest.subspan(count);
  }
}

void TestDatabase::Set(std::string_view setting, std::int32_t value) {
  // Deleting first lets a setting be changed again without leaving two rows for it.
  Execute(StrCat("delete from tsysconfigure where vc_value_name = '", setting, "'"));
  Execute(StrCat("insert into tsysconfigure values (-99, '4', '1', 'ZurEdov_INI', 'REENTRUST', '", setting, "', '",
                 value, "')"));
}

// A row's number is shown only when above 0: "5:71 4" is one order placed as 71 and one given up
// without a number.
std::string TestDatabase::Outcomes() {
  return Text(
      "select c_reentrust_status || case when l_entrust_serial_no > 0 then ':' || l_entrust_serial_no else '' end"
      " from treentrusts order by l_reentrust_serial_no");
}

std::int32_t TestDatabase::Unsettled() {
  return Query("select count(*) from treentrusts where c_reentrust_status in ('6', '7')").At(0, 0).AsInteger();
}

// The condition may use new and old, as in any trigger. The trigger is named after its table, so a
// table can have one refusal at a time, but several tables can be refused together.
void TestDatabase::Refuse(std::string_view table, std::string_view condition) {
  const std::string trigger =
      StrCat("create trigger refuse_", table, " before update on ", table, " for each row when (", condition, ")");
  // raise(abort) undoes the statement that fired it and leaves the transaction open.
  if (backend_ == Backend::kSqlite) return Execute(trigger + " begin select raise(abort, 'refused'); end");
  // All the triggers share this function, so it is replaced if already there.
  Execute("create or replace function refuse() returns trigger language plpgsql as 'begin raise ''refused''; end'");
  Execute(trigger + " execute function refuse()");
}

void TestDatabase::StopRefusing(std::string_view table) {
  // PostgreSQL names triggers per table and needs to be told which one; SQLite does not accept the
  // addition.
  Execute(StrCat("drop trigger refuse_", table, backend_ == Backend::kSqlite ? "" : StrCat(" on ", table)));
}

void TestDatabase::CutConnections() {
  // The second argument waits up to 30 seconds for each session to be really gone. The session
  // that asks is left out.
  Query(
      "select pg_terminate_backend(pid, 30000) from pg_stat_activity where datname = current_database() and pid <> "
      "pg_backend_pid()");
}

void TestDatabase::CutOnce(std::string_view table, std::string_view condition, Moment moment) {
  // The terminate call only sends a signal. The sleep holds the session until the signal takes
  // effect, so the update cannot finish first.
  OnNextUpdates(1, table, condition, moment, "perform pg_terminate_backend(pg_backend_pid()); perform pg_sleep(30)");
}

void TestDatabase::FailNext(int times, std::string_view table, std::string_view condition, std::string_view state,
                            std::string_view text) {
  OnNextUpdates(times, table, condition, Moment::kInStatement,
                StrCat("raise ", Quote(text), " using errcode = ", Quote(state)));
}

// A sequence counts, because it does not roll back.
void TestDatabase::OnNextUpdates(int times, std::string_view table, std::string_view condition, Moment moment,
                                 std::string_view action) {
  // A fresh name for each call lets several troubles sit on one table, each with its own count.
  const std::string name = StrCat("trouble", ++triggers_);
  // The count is of matching rows, not statements. With times 2, the values 1 and 2 cause the
  // action and 3 does not, even if the transactions that drew them were rolled back.
  const std::string body =
      StrCat("begin if nextval('", name, "') <= ", times, " then ", action, "; end if; return null; end");
  // Only a constraint trigger can be deferred. Deferred, it fires when the transaction commits,
  // after all its statements have succeeded.
  Execute(StrCat("create sequence ", name, "; create function ", name, "() returns trigger language plpgsql as ",
                 Quote(body), "; create constraint trigger ", name, " after update on ", table,
                 moment == Moment::kInCommit ? " initially deferred" : "", " for each row when (", condition,
                 ") execute function ", name, "()"));
}

HeldLock::HeldLock(const TestDatabase& database, const std::string& update)
    : connection_(database.connection_string()) {
  connection_.Open();
  // Nothing is committed here, so the rows touched by the update stay locked for as long as the
  // transaction is open.
  transaction_.emplace(connection_);
  connection_.Execute(update);
}

}  // namespace reentrust::test
