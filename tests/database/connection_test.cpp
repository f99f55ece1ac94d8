/*
 * Checks Connection against live databases: values, Oracle syntax, blocks, transactions, time
 * limits, lost sessions and error texts. The fixture creates the tables through database() and
 * then opens the Connection under test. Results are mostly read back through database(), which is
 * a different session and therefore sees committed work alone. Tests on Database run on the shared
 * backends and those on Server need PostgreSQL, while the plain TEST cases at the end do without
 * the fixture.
 */
#include "database/connection.h"

#include <array>
#include <thread>

#include "database/oracle_dialect.h"
#include "support/text.h"
#include "tests/harness/database_test.h"

namespace reentrust::db {
namespace {

using test::ErrorOf;
using testing::HasSubstr;

class Database : public test::DatabaseTest {
 protected:
  void Prepare() override {
    database().Execute(
        "create table item (id integer primary key, name varchar(2000), price numeric(19,4));"
        "insert into item values (1, 'one', 15), (2, null, 0.25), (3, 'three', null);"
        "create table note (id integer, state varchar(1), text varchar(9));"
        "insert into note values (1, '1', 'live'), (2, '0', 'dead')");
    connection_.emplace(database().connection_string());
    connection_->Open();
  }

  // Rows are joined by a space and a null reads as empty text, so the initial table gives "15 0.25
  // ", whose trailing space stands for row 3.
  std::string Prices() { return database().Text("select price from item order by id"); }

  // Optional so that a test can replace it with a connection that has another time limit or
  // connection string; the replacement must be opened again.
  std::optional<Connection> connection_;
};
RUN_ON_EVERY_DATABASE(Database);

TEST_P(Database, ReadsValuesByNameWhateverTheirType) {
  // 3000000000 exceeds 2147483647, the largest signed 32-bit value, so reading it as an integer
  // must throw instead of wrapping.
  const ResultSet result = connection_->Query("select id, name, price, 3000000000 big from item order by id");
  ASSERT_EQ(result.RowCount(), 3u);
  EXPECT_EQ(result.At(0, "PRICE").AsString(), "15");
  EXPECT_EQ(result.At(1, "Price").AsFloat(), 0.25);
  EXPECT_TRUE(result.At(1, "name").IsNull());
  // A null number reads as 0, unlike the text 'one' below, which throws; callers that must tell
  // null from 0 need IsNull.
  EXPECT_EQ(result.At(2, "price").AsInteger(), 0);
  EXPECT_THROW(result.At(0, "name").AsInteger(), ConversionError);
  EXPECT_THROW(result.At(0, "big").AsInteger(), ConversionError);
  EXPECT_THROW(result.Column("missing"), Error);
}

TEST_P(Database, CarriesAnyTextBoundOrQuoted) {
  // The second bytes of these characters are '\', '|' and '{'.
  const std::string awkward = "O'Neil ? nvl(a(+); -- \x95\x5C\x96\x7C\x81\x7B' 撤补";
  // Stops within one character of 1500 bytes, so the text is long and still fits varchar(2000).
  std::string long_text = "x";
  while (long_text.size() < 1500) long_text += "撤";
  // PostgreSQL rejects an alias before the assigned column, as in "set i.name", so this Oracle
  // form has to be rewritten there. The question mark inside the awkward text must meanwhile not
  // be taken for a parameter.
  constexpr std::string_view kUpdate = "update item i set i.name = ?, price = price - ? where i.id = ?";
  for (const std::string& text : {awkward, long_text}) {
    EXPECT_EQ(connection_->Execute(kUpdate, {text, 0.5, 1}), 1);
    EXPECT_EQ(connection_->Execute(StrCat("begin ", WithLiterals(kUpdate, {text, -0.5, 2}), "; end;")), 1);
    EXPECT_EQ(database().Text("select name from item where id < 3"), text + " " + text);
  }
  // Each of the two rounds takes 0.5 from row 1 and, by subtracting -0.5, adds 0.5 to row 2: 15
  // becomes 14 and 0.25 becomes 1.25.
  EXPECT_EQ(Prices(), "14 1.25 ");
}

TEST_P(Database, UnderstandsTheOracleFormsInUse) {
  // Two results depend on nulls. Row 2 is missing from the instr case because its null name makes
  // the comparison null, which leaves 3. In the outer join, (+) on the state keeps item 2 although
  // its note has state '0', so it appears as "2:" with empty text. The last case shows that Oracle
  // forms inside a quoted literal stay as they are.
  const std::pair<const char*, const char*> cases[] = {
      {"select 1 from dual", "1"},
      {"select NVL(name,'none') from item order by id", "one none three"},
      {"select id from item where instr('one,two', name)<=0", "3"},
      {"select * from (select id from item\r\n order by id desc ) where rownum <= 2", "3 2"},
      {"select i.id, n.text from note n, item i where i.id = n.id(+) and n.state(+) = '1' and i.id < 3 order by i.id",
       "1:live 2:"},
      {"select 'nvl(x(+)) from dual' from dual", "nvl(x(+)) from dual"},
  };
  for (const auto& [sql, expected] : cases) EXPECT_EQ(database().Text(sql), expected) << sql;
}

TEST_P(Database, ABlockTakesEffectWholeOrNotAtAll) {
  // The result is the sum over the block's statements: 2 rows, then 0, then 1. A statement that
  // matches nothing does not end the block.
  EXPECT_EQ(connection_->Execute("begin update item set price = 1 where id < 3; update item set price = 9 where id = 9;"
                                 " update item set price = 2 where id = 3;  end;"),
            3);
  // The first update succeeds, and the second fails because it gives three rows the same primary
  // key. The prices below show that the 7 was undone as well.
  EXPECT_THROW(connection_->Execute("begin update item set price = 7; update item set id = 1; end;"), Error);
  EXPECT_EQ(Prices(), "1 1 2");
  EXPECT_EQ(connection_->Execute("update item set price = 3 where id = 9"), 0);
}

TEST_P(Database, ATransactionCountsOnlyOnceCommitted) {
  {
    // Leaves its scope without Commit, so the destructor has to roll the update back.
    const Transaction abandoned(*connection_);
    connection_->Execute("update item set price = 1");
  }
  Transaction transaction(*connection_);
  connection_->Execute("begin update item set price = 2 where id = 3; end;");
  // Read from the other session: the abandoned update is gone, and the block has not committed by
  // itself inside the open transaction.
  EXPECT_EQ(Prices(), "15 0.25 ");
  transaction.Commit();
  // The transaction object still exists here, but after its Commit a statement on the connection
  // takes effect on its own again.
  connection_->Execute("update item set price = 3 where id = 1");
  EXPECT_EQ(Prices(), "3 0.25 2");
}

TEST_P(Database, WritersWaitForEachOther) {
  std::vector<std::jthread> writers;
  for (int i = 0; i < 4; ++i) {
    writers.emplace_back([&] {
      Connection connection(database().connection_string());
      connection.Open();
      for (int round = 0; round < 25; ++round) {
        Transaction transaction(connection);
        // Reading before writing is the hard case: on SQLite, a transaction that starts as a
        // reader and then upgrades can be refused at once instead of waiting for the other writer.
        connection.Query("select * from item");
        connection.Execute("update item set price = price + 1 where id = 1");
        transaction.Commit();
        connection.Execute("update item set price = price + 1 where id = 1");
      }
    });
  }
  // Destroying a jthread joins it, so all writers have finished before the price is read.
  writers.clear();
  // 4 writers with 25 rounds of 2 updates add 200 to the initial 15; a lost update would give
  // less.
  EXPECT_EQ(Prices(), "215 0.25 ");
}

TEST_P(Database, AStatementBehindALockRunsOutOfTimeAndTheConnectionGoesOn) {
  connection_.emplace(database().connection_string(), std::chrono::seconds(2));
  connection_->Open();
  {
    const Transaction undone(*connection_);  // must not take the limit with it
    connection_->Query("select 1 from dual");
  }
  {
    // Another session holds row 2 until the end of this scope.
    const test::HeldLock lock(database(), "update item set price = 1 where id = 2");
    // The block updates row 1 before it waits for row 2. Its time-out comes before any commit, so
    // it leaves no doubt and doubts() stays 0. The single statement after it runs outside a
    // transaction, and its time-out raises the count to 1.
    EXPECT_THROW(connection_->Execute("begin update item set price = 2 where id = 1; update item set price = 2; end;"),
                 TimedOut);
    EXPECT_EQ(connection_->doubts(), 0);
    EXPECT_THROW(connection_->Execute("update item set price = 2"), TimedOut);
    EXPECT_EQ(connection_->doubts(), 1);
  }
  // The lock is released by now, and the same connection works without another Open. Row 1 still
  // has 15, so the block's first update was undone.
  EXPECT_EQ(connection_->Execute("update item set price = 3 where id = 2"), 1);
  EXPECT_EQ(Prices(), "15 3 ");
}

TEST_P(Database, ACharacterOutsideGbkReadsAsAQuestionMark) {
  // An emoji, the trade mark sign, and the euro sign, which GBK has in one byte.
  database().Execute(GetParam() == test::Backend::kSqlite
                         ? "update item set name = '撤' || char(128512, 49, 8482, 8364) || '补' where id = 2"
                         : "update item set name = '撤' || U&'\\+01F6001\\2122\\20AC' || '补' where id = 2");
  const std::string euro = "\x80";
  EXPECT_EQ(database().Text("select name from item order by id"), "one 撤?1?" + euro + "补 three");
  // Position 5 counts characters, not bytes: 撤, the emoji, 1 and the trade mark sign precede the
  // euro sign.
  EXPECT_EQ(connection_->Query("select 1 from item where instr(name, ?) = 5", {euro + "补"}).RowCount(), 1u);
}

using Server = Database;
// The alias gives the same fixture a second suite name, so that the tests below can be set up for
// PostgreSQL alone.
RUN_ON_POSTGRES(Server);

TEST_P(Server, ALostConnectionSaysSoAndOpensAgain) {
  // An ordinary SQL error must not look like a lost connection.
  EXPECT_THAT(ErrorOf([&] { connection_->Query("select * from missing"); }), testing::Not(HasSubstr("ORA-03114")));
  {
    Transaction transaction(*connection_);
    connection_->Execute("update item set price = 1");
    database().CutConnections();
    EXPECT_THAT(ErrorOf([&] { transaction.Commit(); }), HasSubstr("ORA-03114"));
  }
  // The connection does not reopen by itself: statements go on failing with ORA-03114 until Open
  // is called.
  EXPECT_THAT(ErrorOf([&] { connection_->Query("select 1 from dual"); }), HasSubstr("ORA-03114"));
  connection_->Open();
  database().CutConnections();
  EXPECT_THAT(ErrorOf([&] { connection_->Query("select 1 from dual"); }), HasSubstr("ORA-03114"));
  connection_->Open();
  // 15 shows that the update whose commit met the cut was not kept.
  EXPECT_EQ(connection_->Query("select price from item where id = 1").At(0, 0).AsInteger(), 15);
}

TEST_P(Server, AnErrorSaysWhetherToRunTheStatementAgain) {
  connection_.emplace(database().connection_string() + ";Protocol=7.4-0");  // an error fails the whole transaction
  // Handlers are tried in order, so the specific types must stand before the general Error. Open
  // runs for each case because the previous one may have ended with a lost connection.
  const auto kind_of_error = [&]() -> std::string {
    try {
      connection_->Open();
      const Transaction transaction(*connection_);
      connection_->Execute("update item set price = 1");
      return "none";
    } catch (const Deadlock&) {
      return "deadlock";
    } catch (const TimedOut&) {
      return "time-out";
    } catch (const Error& error) {
      return IsConnectionLost(error) ? "lost" : "refused";
    }
  };
  // Each case gives the SQLSTATE, the message text and the expected kind. Under the general state
  // HY000 the ORA number in the text decides. The last case has 40001 and 08 in its text, which
  // must not count as codes.
  const std::array<const char*, 3> cases[] = {
      {"40P01", "x", "deadlock"},
      {"40001", "x", "deadlock"},
      {"HY000", "ORA-00060: x", "deadlock"},
      {"HY000", "ORA-01013: x", "time-out"},
      {"HY000", "ORA-02396: x", "lost"},
      {"HY000", "ORA-12571: x", "lost"},
      {"23505", "ORA-00001: 40001 08", "refused"},
  };
  for (const auto& [state, text, expected] : cases) {
    database().FailNext(1, "item", "true", state, text);
    EXPECT_EQ(kind_of_error(), expected) << state << ' ' << text;
  }
}

TEST_P(Server, ASessionThatEndedWithAnUnlistedCodeCountsAsLost) {
  const std::string pid = connection_->Query("select pg_backend_pid()").At(0, 0).AsString();
  const Transaction transaction(*connection_);
  // The value is in milliseconds, and the open transaction makes the session idle within it, so
  // the server ends the session almost at once.
  connection_->Execute("set idle_in_transaction_session_timeout = 1");
  // Asked through the other session, because a statement on connection_ would itself discover the
  // loss.
  ASSERT_TRUE(
      test::WaitUntil([&] { return database().Text("select 1 from pg_stat_activity where pid = " + pid) == ""; }));
  EXPECT_THROW(connection_->Execute("update item set price = 1"), ConnectionLost);
}

// The server quotes a value back in the session's encoding: GBK, or GB18030 where its own is UTF-8, or another.
TEST_P(Server, AnErrorComesInGbkWhateverTheSessionSpeaks) {
  std::string in_utf8 = database().connection_string();
  // Needs 'GBK' with its quotes, 5 characters, in the connection string; if it is absent, find
  // returns npos and replace throws std::out_of_range.
  in_utf8.replace(in_utf8.find("'GBK'"), 5, "'UTF8'");
  // U+20000 is outside GBK and becomes a question mark, while U+64A4 and U+5355 are 撤 and 单, sent
  // by a session that speaks UTF-8.
  const std::array<std::string, 3> cases[] = {
      {database().connection_string(), "select cast('撤单' as integer)", "\"撤单\""},
      {database().connection_string(), "select cast(U&'撤\\+020000单' as integer)", "\"撤?单\""},
      {in_utf8, "select cast(U&'\\64A4\\5355' as integer)", "\"撤单\""},
  };
  for (const auto& [connection_string, sql, quoted] : cases) {
    Connection connection(connection_string);
    connection.Open();
    const std::string text = ErrorOf([&] { connection.Query(sql); });
    EXPECT_THAT(text, HasSubstr(quoted)) << sql;
    EXPECT_TRUE(test::IsGbk(text)) << sql;
  }
}

#ifndef _WIN32
// As on a Chinese desktop, and under Wine there, the client's own words are in the locale's UTF-8.
TEST(Connection, TheDriversOwnWordsComeInGbkUnderAChineseLocale) {
  const test::ChineseUtf8Locale locale;
  if (test::PostgresServer().empty() || !locale.active()) GTEST_SKIP() << "needs the cluster and zh_CN.UTF-8";
  std::string bad_port = test::PostgresServer();
  // Puts a 9 before the port's digits: 5432, for example, becomes 95432, which is above the limit
  // of 65535.
  bad_port.replace(bad_port.find("Port="), 5, "Port=9");
  const std::string text = ErrorOf([&] { Connection(bad_port).Open(); });
  EXPECT_THAT(text, HasSubstr("端口号"));  // "invalid port number"
  EXPECT_TRUE(test::IsGbk(text)) << text;
}
#endif

TEST(Connection, KeepsThePasswordOutOfItsErrorWhateverWasMistyped) {
  for (const std::string& mistyped : std::initializer_list<std::string>{
           "Driver={PostgreSQL ANSI;Server=127.0.0.1;Pwd=hunter2",
           "Driver=PostgreSQL ANSI,Server=127.0.0.1,PASSWORD=hunter2,Uid=x",
           "Driver=PostgreSQL ANSI;Server=127.0.0.1;Port=1 pwd:hunter2",
           "Driver=none,Pwd=hunter" + std::string(600, '2'),
           "sqlite:/no/such.db;Pwd=hunter2",
       }) {
    // Looks for the password's stem, so a truncated password is caught too. Excluding "(no error)"
    // makes the test fail if Open succeeds.
    EXPECT_THAT(ErrorOf([&] { Connection(mistyped).Open(); }), Not(AnyOf(HasSubstr("hunter"), "(no error)")));
  }
}

TEST(Connection, DoesNotCreateAMissingDatabase) {
  const test::TempFolder folder;
  for (const std::string& name :
       {"sqlite:" + platform::PathToGbk(folder / "typo.db"), std::string("sqlite:"), std::string()}) {
    EXPECT_THROW(Connection(name).Open(), Error) << name;
  }
  // SQLite by default creates a file that it does not find, so the exception alone would not prove
  // that nothing was left behind.
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(Dialect, OracleGetsItsStatementsUnchanged) {
  const std::string sql = "begin update t a set a.x = nvl(a.y,0);  end;";
  EXPECT_EQ(Translate(sql, Dialect::kOracle).sql, sql);
  // Oracle runs begin ... end; itself, so such a text is not marked as a block for it.
  EXPECT_FALSE(Translate(sql, Dialect::kOracle).is_block);
}

}  // namespace
}  // namespace reentrust::db
