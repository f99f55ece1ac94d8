#include "engine/sql/claim.h"

#include <array>
#include <span>

#include "engine/sql/failures.h"
#include "engine/sql/statements.h"

namespace reentrust {
namespace {

using Waiting = std::span<TEntrustData* const>;

void MarkClaimed(TEntrustData& row) {
  row.claimed = true;
  row.c_reentrust_status = kClaimed;
}

// After a commit that got no answer, a claim that finds a row taken cannot tell by whom. Such a row is never taken as
// ours.
void LogDoubts(TaskLog& log, Waiting rows) {
  for (const TEntrustData* row : rows) {
    if (!row->claimed) LogUnsettled(log, *row, "更新撤补状态时数据库连接断开，委托未发送");
  }
}

std::optional<std::string> ClaimOne(DbSession& db, TEntrustData& row) {
  TaskLog& log = db.task().log;
  const std::string statement = sql::ClaimOne(row.l_reentrust_serial_no);
  log.WriteDetailLog("[UpdateReentrustStatus] SQL:", statement);
  try {
    if (db.Persist([&] { return db.connection().Execute(statement); }) > 0) MarkClaimed(row);
  } catch (const db::Error& error) {
    return LogUpdateError(log, "[UpdateReentrustStatus]", statement, error);
  }
  log.WriteDetailLog("[UpdateReentrustStatus] Result:", row.claimed ? 0 : -1);
  return std::nullopt;
}

// Returns how many rows the statement changed, and keeps the change only when that was all of them: a count does not
// say which.
std::int64_t ClaimAllOrNone(db::Connection& connection, const std::string& statement, std::int64_t all) {
  db::Transaction transaction(connection);
  const std::int64_t changed = connection.Execute(statement);
  if (changed == all) transaction.Commit();
  return changed;
}

std::optional<std::string> ClaimList(DbSession& db, Waiting rows, std::string_view serial_nos) {
  TaskLog& log = db.task().log;
  const std::string statement = sql::ClaimList(serial_nos);
  log.WriteDetailLog("[UpdateReentrustStatus]-List [SQL=", statement, "]");
  std::int64_t changed = 0;
  std::optional<std::string> failure;
  try {
    changed = db.Persist([&] { return ClaimAllOrNone(db.connection(), statement, std::ssize(rows)); });
  } catch (const db::Error& error) {
    failure = LogUpdateError(log, "[UpdateReentrustStatus]-List", statement, error);
  }
  log.WriteDetailLog("[UpdateReentrustStatus]-List [iSuccessCount=", changed, "]");

  if (changed == std::ssize(rows)) {
    for (TEntrustData* row : rows) MarkClaimed(*row);
  } else if (changed > 0) {
    log.WriteErrorLog("UpdateReentrustStatus]-List更新数据库成功条数与列表不一致。可能有风险。SQL；", statement);
    for (std::size_t i = 0; i < rows.size() && !failure; ++i) failure = ClaimOne(db, *rows[i]);
  }
  return failure;
}

}  // namespace

std::optional<std::string> UpdateReentrustStatus(DbSession& db, TEntrustData& row) {
  TaskLog& log = db.task().log;
  log.WriteDetailLog("[UpdateReentrustStatus]进入。。[l_reentrust_serial_no=", row.l_reentrust_serial_no,
                     "][c_reentrust_status=", row.c_reentrust_status, "]");
  const int doubts = db.connection().doubts();
  const std::optional<std::string> failure = row.claimed ? std::nullopt : ClaimOne(db, row);
  if (db.connection().doubts() != doubts) LogDoubts(log, std::array{&row});
  log.WriteDetailLog("[UpdateReentrustStatus] 结束，Result：", row.claimed ? 0 : -1);
  return failure;
}

std::optional<std::string> UpdateReentrustStatus(DbSession& db, const Rows& rows) {
  TaskLog& log = db.task().log;
  log.WriteDetailLog("[UpdateReentrustStatus]-List 进入。");
  std::vector<TEntrustData*> waiting;
  std::string serial_nos;
  for (const Row& row : rows) {
    if (row->claimed) continue;
    StrAppend(serial_nos, waiting.empty() ? "" : ",", row->l_reentrust_serial_no);
    waiting.push_back(row.get());
  }
  log.WriteDetailLog("[UpdateReentrustStatus]-List [sReentrustInStr=", serial_nos, "]");

  std::optional<std::string> failure;
  if (waiting.empty()) {
    log.WriteDetailLog("[UpdateReentrustStatus]-List [iFetchCount=0][aEntrustDataList.Count > 0]");
  } else {
    const int doubts = db.connection().doubts();
    failure = ClaimList(db, waiting, serial_nos);
    if (db.connection().doubts() != doubts) LogDoubts(log, waiting);
  }
  log.WriteDetailLog("[UpdateReentrustStatus]-List 结束。");
  return failure;
}

}  // namespace reentrust
