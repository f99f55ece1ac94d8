#include "engine/sql/claim.h"

#include <array>
#include <set>
#include <span>

#include "engine/sql/failures.h"
#include "engine/sql/read_back.h"
#include "engine/sql/statements.h"

namespace reentrust {
namespace {

using Waiting = std::span<TEntrustData* const>;

void MarkClaimed(TEntrustData& row) {
  row.claimed = true;
  row.c_reentrust_status = kClaimed;
}

// After a commit that got no answer, a claim that finds a row taken cannot tell by whom. Such a row is never taken as
// ours. One that the stop gave back is known to be back.
void LogDoubts(DbSession& db, Waiting rows) {
  for (const TEntrustData* row : rows) {
    if (!row->claimed && db.Holds(*row)) db.PutOnRecord(*row, "更新撤补状态时数据库连接断开，委托未发送");
  }
}

// A row that has a line has the line that says that it goes back on record first, so that what another task does with
// it next comes after the record. The wait is a statement's limit at most: the line goes on record later all the same.
void RecordGiveBack(DbSession& db, Waiting rows) {
  for (const TEntrustData* row : rows) db.Hold(*row, Progress::kGivingBack);  // held already: takes no memory
  const auto deadline = std::chrono::steady_clock::now() + db.connection().limit();
  db.AwaitLines(rows, [&] { return std::chrono::steady_clock::now() >= deadline; });
}

// A claim that the stop overtook gives its rows back, as a refused one leaves them, so that nothing more is sent. A
// give-back whose answer was lost is not repeated, since another task may have claimed a row by then: the table says
// which rows are back.
void GiveBack(DbSession& db, Waiting rows) {
  RecordGiveBack(db, rows);
  TaskLog& log = db.task().log;
  const std::string serial_nos = sql::SerialNos(rows);
  const std::string statement = sql::GiveBack(serial_nos);
  log.WriteDetailLog("[UpdateReentrustStatus]任务停止，撤补状态改回6 [SQL=", statement, "]");
  const int doubts = db.connection().doubts();
  std::set<std::int32_t> back;
  try {
    db.Persist([&] {
      if (db.connection().doubts() == doubts && db.connection().Execute(statement) == std::ssize(rows)) {
        for (const TEntrustData* row : rows) back.insert(row->l_reentrust_serial_no);
      } else {
        back.clear();
        for (const auto& [serial_no, stored] : ReadBack(db, rows)) {
          if (stored.status == kWaiting) back.insert(serial_no);
        }
      }
    });
  } catch (const db::Error& error) {
    LogUpdateError(log, "[UpdateReentrustStatus]", statement, error);
  }
  const std::string_view why = db.connection().doubts() == doubts
                                   ? "任务停止，委托未发送，撤补状态未能改回6"
                                   : "任务停止，委托未发送，撤补状态改回6时数据库连接断开，可能已由其他任务认领";
  for (const TEntrustData* row : rows) {
    if (back.contains(row->l_reentrust_serial_no)) {
      db.Settle(*row);
    } else {
      db.PutOnRecord(*row, why);
    }
  }
}

std::optional<std::string> ClaimOne(DbSession& db, TEntrustData& row) {
  TaskLog& log = db.task().log;
  const std::string statement = sql::ClaimOne(row.l_reentrust_serial_no);
  log.WriteDetailLog("[UpdateReentrustStatus] SQL:", statement);
  try {
    const int doubts = db.connection().doubts();
    if (db.Persist([&] { return db.connection().Execute(statement); }) > 0) {
      if (db.task().FStop) {
        GiveBack(db, std::array{&row});
      } else {
        MarkClaimed(row);
      }
    } else if (db.connection().doubts() == doubts) {
      db.Taken(row);
    }
  } catch (const db::Error& error) {
    return LogUpdateError(log, "[UpdateReentrustStatus]", statement, error);
  }
  log.WriteDetailLog("[UpdateReentrustStatus] Result:", row.claimed ? 0 : -1);
  return std::nullopt;
}

// Returns how many rows the statement changed, and keeps the change only when that was all of them: a count does not
// say which. Once the task is stopping it keeps nothing, and rows that it had all go back as the change is undone.
std::int64_t ClaimAllOrNone(DbSession& db, const std::string& statement, Waiting rows) {
  db::Transaction transaction(db.connection());
  const std::int64_t changed = db.connection().Execute(statement);
  if (db.task().FStop) {
    if (changed != std::ssize(rows)) return 0;
    RecordGiveBack(db, rows);  // no other task can claim them until the rollback
    for (const TEntrustData* row : rows) db.Settle(*row);
    return 0;
  }
  if (changed == std::ssize(rows)) transaction.Commit();
  return changed;
}

std::optional<std::string> ClaimList(DbSession& db, Waiting rows) {
  TaskLog& log = db.task().log;
  const std::string statement = sql::ClaimList(sql::SerialNos(rows));
  log.WriteDetailLog("[UpdateReentrustStatus]-List [SQL=", statement, "]");
  std::int64_t changed = 0;
  std::optional<std::string> failure;
  const int doubts = db.connection().doubts();
  try {
    changed = db.Persist([&] { return ClaimAllOrNone(db, statement, rows); });
  } catch (const db::Error& error) {
    failure = LogUpdateError(log, "[UpdateReentrustStatus]-List", statement, error);
  }
  log.WriteDetailLog("[UpdateReentrustStatus]-List [iSuccessCount=", changed, "]");

  if (changed == std::ssize(rows) && db.task().FStop) {
    GiveBack(db, rows);
  } else if (changed == std::ssize(rows)) {
    for (TEntrustData* row : rows) MarkClaimed(*row);
  } else if (changed == 0 && !failure && !db.task().FStop && db.connection().doubts() == doubts) {
    for (const TEntrustData* row : rows) db.Taken(*row);
  } else if (changed > 0) {
    log.WriteErrorLog("UpdateReentrustStatus]-List更新数据库成功条数与列表不一致。可能有风险。SQL；", statement);
    for (std::size_t i = 0; i < rows.size() && !failure && !db.task().FStop; ++i) failure = ClaimOne(db, *rows[i]);
  }
  return failure;
}

// Runs a claim of rows that are not ours yet, which the watch knows of until the claim has answered. None is begun
// once the task is stopping.
template <typename Claim>
std::optional<std::string> Watched(DbSession& db, Waiting rows, Claim claim) {
  if (db.task().FStop) {
    db.task().log.WriteDetailLog("[UpdateReentrustStatus]任务停止，不再更新撤补状态。");
    return std::nullopt;
  }
  for (const TEntrustData* row : rows) db.Hold(*row, Progress::kClaiming);
  const int doubts = db.connection().doubts();
  std::optional<std::string> failure = claim();
  if (db.connection().doubts() != doubts) LogDoubts(db, rows);
  for (const TEntrustData* row : rows) {
    if (row->claimed) {
      db.Hold(*row, Progress::kNotSent);
    } else {
      db.Settle(*row);
    }
  }
  return failure;
}

// The claim is gone from the table: nothing more is sent or written for the row.
void LetGoOfLostClaim(DbSession& db, TEntrustData& row) {
  row.claimed = false;
  row.requeued = false;
  db.PutOnRecord(row, "等待重新发送时撤补状态已被他人更改或记录已删除，本任务不再发送该委托，撤补状态以撤补表为准");
  db.task().Report(StatusKind::kError, "[UpdateReentrustStatus]撤补序号为", row.l_reentrust_serial_no,
                   "的委托等待重新发送时撤补状态已被他人更改或记录已删除，本任务不再发送该委托。");
}

std::optional<std::string> ConfirmOne(DbSession& db, TEntrustData& row) {
  const std::string statement = sql::ConfirmClaim(StrCat(row.l_reentrust_serial_no));
  db.task().log.WriteDetailLog("[UpdateReentrustStatus]确认撤补状态 SQL:", statement);
  try {
    if (db.Persist([&] { return db.connection().Execute(statement); }) > 0) {
      row.requeued = false;
    } else {
      LetGoOfLostClaim(db, row);
    }
  } catch (const db::Error& error) {
    return LogUpdateError(db.task().log, "[UpdateReentrustStatus]", statement, error);
  }
  return std::nullopt;
}

// Safe to repeat: the statement changes nothing.
std::optional<std::string> Confirm(DbSession& db, Waiting rows) {
  if (rows.size() == 1) return ConfirmOne(db, *rows.front());
  const std::string statement = sql::ConfirmClaim(sql::SerialNos(rows));
  db.task().log.WriteDetailLog("[UpdateReentrustStatus]-List确认撤补状态 [SQL=", statement, "]");
  try {
    if (db.Persist([&] { return db.connection().Execute(statement); }) == std::ssize(rows)) {
      for (TEntrustData* row : rows) row->requeued = false;
      return std::nullopt;
    }
  } catch (const db::Error& error) {
    return LogUpdateError(db.task().log, "[UpdateReentrustStatus]-List", statement, error);
  }
  std::optional<std::string> failure;
  for (TEntrustData* row : rows) {
    if (!failure) failure = ConfirmOne(db, *row);
  }
  return failure;
}

}  // namespace

std::optional<std::string> UpdateReentrustStatus(DbSession& db, TEntrustData& row) {
  TaskLog& log = db.task().log;
  log.WriteDetailLog("[UpdateReentrustStatus]进入。。[l_reentrust_serial_no=", row.l_reentrust_serial_no,
                     "][c_reentrust_status=", row.c_reentrust_status, "]");
  std::optional<std::string> failure;
  if (!row.claimed) {
    failure = Watched(db, std::array{&row}, [&] { return ClaimOne(db, row); });
  } else if (row.requeued) {
    failure = ConfirmOne(db, row);
  }
  log.WriteDetailLog("[UpdateReentrustStatus] 结束，Result：", row.claimed ? 0 : -1);
  return failure;
}

std::optional<std::string> UpdateReentrustStatus(DbSession& db, const Rows& rows) {
  TaskLog& log = db.task().log;
  log.WriteDetailLog("[UpdateReentrustStatus]-List 进入。");
  std::vector<TEntrustData*> waiting;
  std::vector<TEntrustData*> requeued;
  for (const Row& row : rows) {
    if (!row->claimed) waiting.push_back(row.get());
    if (row->requeued) requeued.push_back(row.get());
  }
  log.WriteDetailLog("[UpdateReentrustStatus]-List [sReentrustInStr=", sql::SerialNos(waiting), "]");

  std::optional<std::string> failure;
  if (!requeued.empty()) failure = Confirm(db, requeued);
  if (failure) {
    log.WriteDetailLog("[UpdateReentrustStatus]-List确认撤补状态出错，不再更新撤补状态。");
  } else if (waiting.empty()) {
    log.WriteDetailLog("[UpdateReentrustStatus]-List [iFetchCount=0][aEntrustDataList.Count > 0]");
  } else {
    failure = Watched(db, waiting, [&] { return ClaimList(db, waiting); });
  }
  log.WriteDetailLog("[UpdateReentrustStatus]-List 结束。");
  return failure;
}

}  // namespace reentrust
