/*
 * Gives each parameterised test a database on the backend it is run for, and names the suites
 * after those backends. SetUp makes the database first and calls Prepare last, so a fixture's own
 * set-up can already use it.
 */
#pragma once

#include <gmock/gmock.h>

#include "tests/harness/test_database.h"

namespace reentrust::test {

// A test with a database of its own.
class DatabaseTest : public testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    if (GetParam() == Backend::kPostgres && PostgresServer().empty()) {
      // GTEST_SKIP returns from SetUp, so neither the database nor Prepare is reached, and
      // database() may not be called.
      GTEST_SKIP() << "no PostgreSQL cluster; scripts/test starts one";
    }
    database_.emplace(GetParam());
    Prepare();
  }

  // The rest of a fixture's set-up, which runs unless the test is skipped.
  virtual void Prepare() {}

  TestDatabase& database() { return *database_; }

 private:
  std::optional<TestDatabase> database_;
};

inline std::string BackendName(const testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::kSqlite ? "Sqlite" : "Postgres";
}

}  // namespace reentrust::test

// The empty first argument leaves the suite name without a prefix.
#define RUN_ON(suite, ...) \
  INSTANTIATE_TEST_SUITE_P(, suite, testing::Values(__VA_ARGS__), ::reentrust::test::BackendName)
#define RUN_ON_SQLITE(suite) RUN_ON(suite, ::reentrust::test::Backend::kSqlite)
#define RUN_ON_POSTGRES(suite) RUN_ON(suite, ::reentrust::test::Backend::kPostgres)

#ifdef _WIN32
#define RUN_ON_EVERY_DATABASE(suite) RUN_ON_POSTGRES(suite)
#else
#define RUN_ON_EVERY_DATABASE(suite) \
  RUN_ON(suite, ::reentrust::test::Backend::kSqlite, ::reentrust::test::Backend::kPostgres)
#endif
