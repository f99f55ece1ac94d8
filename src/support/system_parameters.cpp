/*
 * Runs single-value queries for all threads over one connection, made on first use, and keeps the
 * text of its last failure. QueryScalar holds the mutex through the query and through the pause
 * after a failure, so callers run strictly one by one. SharedQueryCall reads only the atomic
 * pointer, and can thus look at the connection while a query holds the mutex.
 */
#include "support/system_parameters.h"

#include <mutex>

#include "database/connection.h"
#include "support/delay.h"
#include "support/host_link.h"
#include "support/left_at_process_end.h"
#include "support/text.h"

namespace reentrust {
namespace {

constexpr std::chrono::seconds kPauseAfterFailure(3);

struct TLockAdoQuery {
  std::mutex mutex;
  std::optional<db::Connection> connection;
  std::optional<std::string> failure;  // of the last call
  std::atomic<const db::Connection*> watched = nullptr;
};

// Closing the connection waits for the driver, which a thread that has been ended may have left locked.
LeftAtProcessEnd<TLockAdoQuery> shared_query;

}  // namespace

std::optional<std::string> QueryScalar(const std::string& sql, const std::atomic<bool>& stopping) {
  const std::lock_guard lock(shared_query->mutex);
  if (stopping && shared_query->failure) throw db::Error(*shared_query->failure);
  shared_query->failure.reset();
  // Outside the try block: when the connection string cannot be had, the exception passes out
  // without the pause, and the next call asks again. The pointer is published once, since the
  // object stays in place until ReleaseSharedQuery.
  if (!shared_query->connection) shared_query->watched = &shared_query->connection.emplace(GetConnectionString());
  db::Connection& connection = *shared_query->connection;
  try {
    connection.Open();
    const db::ResultSet result = connection.Query(sql);
    if (result.RowCount() == 0 || result.At(0, 0).IsNull()) return std::nullopt;
    return result.At(0, 0).AsString();
  } catch (const db::Error& error) {
    connection.Close();
    Delay(kPauseAfterFailure);
    shared_query->failure = StrCat(error.what(), "[SQL]", sql);
    throw db::Error(*shared_query->failure);
  }
}

std::string GetSysParam(std::int32_t serial_no, const std::string& fallback, const std::atomic<bool>& stopping) {
  return QueryScalar(StrCat("select VC_VALUE from tsysparameter a where a.l_serial_no = ", serial_no), stopping)
      .value_or(fallback);
}

db::Connection::Call SharedQueryCall() {
  const db::Connection* connection = shared_query->watched;
  return connection ? connection->Current() : db::Connection::Call{};
}

void ReleaseSharedQuery() {
  const std::lock_guard lock(shared_query->mutex);
  // Cleared first, so that a later SharedQueryCall reports no call.
  shared_query->watched = nullptr;
  shared_query->connection.reset();
}

}  // namespace reentrust
