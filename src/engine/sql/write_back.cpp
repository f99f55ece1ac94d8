#include "engine/sql/write_back.h"

#include "engine/sql/failures.h"
#include "engine/sql/statements.h"

namespace reentrust {
namespace {

constexpr std::string_view kList = "[BackFillEntrust2Reentrust]-List";

bool HasOutcome(const TEntrustData& row) {
  return row.c_reentrust_status == kDone || row.c_reentrust_status == kGivenUp;
}

bool OwesPreentrust(const TEntrustData& row) { return row.c_reentrust_status != kDone && row.c_special_flag == "2"; }

// False, and logged, when the database refused. A lost connection is thrown.
bool UpdateFuturePreentrusts(DbSession& db, const TEntrustData& row) {
  TaskLog& log = db.task().log;
  const std::int32_t serial_no = row.l_reentrust_serial_no;
  log.WriteDetailLog("[UpdateFuturePreentrusts]进入。[l_reentrust_serial_no=", serial_no, "]l_reentrust_serial_no");
  const db::Parameters parameters = sql::ReleasePreentrustsParameters(row);
  const std::string shown = db::WithLiterals(sql::kReleasePreentrusts, parameters);
  log.WriteDetailLog("[UpdateFuturePreentrusts][SQL:", shown, "]");
  bool updated = true;
  try {
    db.connection().Execute(sql::kReleasePreentrusts, parameters);
  } catch (const db::Error& error) {
    if (db::IsConnectionLost(error)) throw;
    LogUpdateError(log, "[UpdateFuturePreentrusts]", shown, error);
    updated = false;
  }
  log.WriteDetailLog("[UpdateFuturePreentrusts]处理结束[l_reentrust_serial_no=", serial_no, "]l_reentrust_serial_no");
  return updated;
}

// Safe to repeat: the amount goes back in one transaction with the guarded update, and only when that changed the row.
bool WriteWithPreentrust(DbSession& db, const TEntrustData& row, const std::string& statement) {
  {
    db::Transaction transaction(db.connection());
    if (db.connection().Execute(statement) <= 0) return false;
    if (UpdateFuturePreentrusts(db, row)) {
      transaction.Commit();
      return true;
    }
  }
  return db.connection().Execute(statement) > 0;
}

// Whether `write` changed something. When it had to be repeated and found nothing left to change, it was the lost
// attempt that did.
bool PersistChange(DbSession& db, const auto& write) {
  const int losses = db.losses();
  return db.Persist(write) || db.losses() != losses;
}

WriteBackResult WriteRow(DbSession& db, const TEntrustData& row, bool with_preentrust) {
  TaskLog& log = db.task().log;
  const std::string statement = sql::WriteOutcome(row);
  log.WriteDetailLog("[BackFillEntrust2Reentrust][SQL:", statement, "]");
  WriteBackResult result;
  try {
    result.written = PersistChange(db, [&] {
      return with_preentrust ? WriteWithPreentrust(db, row, statement) : db.connection().Execute(statement) > 0;
    });
  } catch (const db::Error& error) {
    result.error = LogUpdateError(log, "[BackFillEntrust2Reentrust]", statement, error);
  }
  if (!result.written) LogUnsettled(log, row, "反填撤补表失败");
  return result;
}

struct Block {
  std::string statements;
  std::vector<const TEntrustData*> rows;
};

void AddToBlocks(std::vector<Block>& blocks, const TEntrustData& row, std::string_view statement) {
  if (blocks.empty() || blocks.back().statements.size() + statement.size() > sql::kBlockSize) blocks.emplace_back();
  blocks.back().statements += statement;
  blocks.back().rows.push_back(&row);
}

bool RunOutcomeBlock(DbSession& db, const Block& block, bool closing) {
  TaskLog& log = db.task().log;
  const std::string text = sql::Block(block.statements);
  log.WriteDetailLog(kList, closing ? "[SQL2:" : "[SQL:", closing ? block.statements : text, "]。");
  bool written = false;
  try {
    written = PersistChange(db, [&] { return db.connection().Execute(text) > 0; });
    closing ? log.WriteDetailLog(kList, "处理结束。") : log.WriteDetailLog(kList, "[Result:", written ? 0 : -1, "]");
  } catch (const db::Error& error) {
    LogUpdateError(log, kList, block.statements, error);
    if (!db::IsConnectionLost(error)) {
      // One row that the database refuses must not keep the outcomes of its neighbours out of the table.
      for (const TEntrustData* row : block.rows) WriteRow(db, *row, false);
      return false;
    }
  }
  if (!written) {
    for (const TEntrustData* row : block.rows) LogUnsettled(log, *row, "反填撤补表失败");
  }
  return written;
}

// Nothing guards these statements against running twice, so they are repeated only while it is certain that they were
// not committed. It is no failure when no pre-entrust matches.
bool RunPreentrustBlock(DbSession& db, const Block& block, bool closing) {
  TaskLog& log = db.task().log;
  const std::string text = sql::Block(block.statements);
  if (!closing) log.WriteDetailLog(kList, "[SQL3:", text, "]。");
  try {
    db.Persist([&] {
        auto transaction = std::make_unique<db::Transaction>(db.connection());
        db.connection().Execute(text);
        return transaction;
      })->Commit();
  } catch (const db::Error& error) {
    LogUpdateError(log, StrCat(kList, closing ? "2" : ""), block.statements, error);
    return false;
  }
  log.WriteDetailLog(kList, closing ? "2处理结束。" : "[Result3:0]");
  return true;
}

}  // namespace

WriteBackResult BackFillEntrust2Reentrust(DbSession& db, const TEntrustData& row) {
  TaskLog& log = db.task().log;
  log.WriteDetailLog("[BackFillEntrust2Reentrust]进入。[l_reentrust_serial_no=", row.l_reentrust_serial_no, "]");
  const WriteBackResult result = WriteRow(db, row, OwesPreentrust(row));
  log.WriteDetailLog("[BackFillEntrust2Reentrust]处理结束[l_reentrust_serial_no=", row.l_reentrust_serial_no, "]");
  return result;
}

bool BackFillEntrust2Reentrust(DbSession& db, const Rows& rows) {
  db.task().log.WriteDetailLog(kList, "进入。[Count:", rows.size(), "]");
  std::vector<Block> outcomes;
  std::vector<Block> preentrusts;
  for (const Row& row : rows) {
    if (HasOutcome(*row)) AddToBlocks(outcomes, *row, sql::WriteOutcome(*row, sql::kEndOfStatement));
    if (OwesPreentrust(*row)) {
      const std::string update = db::WithLiterals(sql::kReleasePreentrusts, sql::ReleasePreentrustsParameters(*row));
      AddToBlocks(preentrusts, *row, StrCat(update, sql::kEndOfStatement));
    }
  }

  bool written = !outcomes.empty() || !preentrusts.empty();
  if (outcomes.empty()) db.task().log.WriteDetailLog(kList, "[SQL2:]。");
  for (const Block& block : outcomes) written &= RunOutcomeBlock(db, block, &block == &outcomes.back());
  for (const Block& block : preentrusts) written &= RunPreentrustBlock(db, block, &block == &preentrusts.back());
  return written;
}

}  // namespace reentrust
