#include "engine/sql/write_back.h"

#include <algorithm>
#include <array>
#include <map>
#include <span>

#include "engine/sql/failures.h"
#include "engine/sql/read_back.h"
#include "engine/sql/statements.h"

namespace reentrust {
namespace {

constexpr std::string_view kList = "[BackFillEntrust2Reentrust]-List";

bool HasOutcome(const TEntrustData& row) {
  return row.c_reentrust_status == kDone || row.c_reentrust_status == kGivenUp;
}

bool OwesPreentrust(const TEntrustData& row) { return row.c_reentrust_status != kDone && row.c_special_flag == "2"; }

// False, and logged, when the database refused. An interruption is thrown.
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
    if (db::IsInterrupted(error)) throw;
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

// Whether the table has the row's outcome afterwards. Safe to repeat.
bool Settle(DbSession& db, const TEntrustData& row, const std::string& statement, bool with_preentrust) {
  const auto write = [&] {
    return with_preentrust ? WriteWithPreentrust(db, row, statement) : db.connection().Execute(statement) > 0;
  };
  if (write()) return true;
  const Stored stored = ReadBack(db, std::array{&row})[row.l_reentrust_serial_no];
  if (stored.status != kWaiting) return stored.HasOutcomeOf(row);

  // The database has lost the claim, as a failover can. Left waiting, the order would be sent again.
  db.task().log.WriteErrorLog("[BackFillEntrust2Reentrust]撤补状态已回退为6，重新更新后反填。[l_reentrust_serial_no=",
                              row.l_reentrust_serial_no, "]");
  return db.connection().Execute(sql::ClaimOne(row.l_reentrust_serial_no)) > 0 && write();
}

WriteBackResult WriteRow(DbSession& db, const TEntrustData& row, bool with_preentrust) {
  TaskLog& log = db.task().log;
  const std::string statement = sql::WriteOutcome(row);
  log.WriteDetailLog("[BackFillEntrust2Reentrust][SQL:", statement, "]");
  WriteBackResult result;
  try {
    result.written = db.Persist([&] { return Settle(db, row, statement, with_preentrust); });
  } catch (const std::exception& error) {  // a value that does not read back too
    result.error = LogUpdateError(log, "[BackFillEntrust2Reentrust]", statement, error);
  }
  if (result.written) {
    db.Settle(row);
  } else {
    db.PutOnRecord(row, kNotWritten);
  }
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

// Returns the rows that lack their outcome afterwards. Safe to repeat.
std::vector<const TEntrustData*> WriteBlock(DbSession& db, const Block& block, const std::string& text) {
  const std::int64_t changed = db.connection().Execute(text);
  if (changed == std::ssize(block.rows) && changed > 1) return {};  // some drivers count 1 for any block
  std::map<std::int32_t, Stored> table = ReadBack(db, block.rows);
  std::vector<const TEntrustData*> lacking = block.rows;
  std::erase_if(lacking, [&](const TEntrustData* row) { return table[row->l_reentrust_serial_no].HasOutcomeOf(*row); });
  return lacking;
}

// Each row leaves the watch with its outcome in the table or on record. Only a failed allocation leaves rows with the
// watch, which puts them on record in time.
bool RunOutcomeBlock(DbSession& db, const Block& block, bool closing) {
  TaskLog& log = db.task().log;
  const std::string text = sql::Block(block.statements);
  log.WriteDetailLog(kList, closing ? "[SQL2:" : "[SQL:", closing ? block.statements : text, "]。");
  std::vector<const TEntrustData*> lacking;
  try {
    lacking = db.Persist([&] { return WriteBlock(db, block, text); });
  } catch (const std::exception& error) {
    LogUpdateError(log, kList, block.statements, error);
    for (const TEntrustData* row : block.rows) {
      if (db::IsInterrupted(error)) {
        db.PutOnRecord(*row, kNotWritten);
      } else {
        WriteRow(db, *row, false);  // one row that the database refuses must not keep its neighbours out of the table
      }
    }
    return false;
  }
  for (const TEntrustData* row : block.rows) {
    if (std::ranges::find(lacking, row) == lacking.end()) db.Settle(*row);
  }
  bool written = true;
  for (const TEntrustData* row : lacking) written &= WriteRow(db, *row, false).written;
  log.WriteDetailLog(kList, closing ? "处理结束。" : StrCat("[Result:", written ? 0 : -1, "]"));
  return written;
}

// Nothing guards these statements against running twice. It is no failure when no pre-entrust matches.
bool RunPreentrustBlock(DbSession& db, const Block& block, bool closing) {
  TaskLog& log = db.task().log;
  const std::string text = sql::Block(block.statements);
  if (!closing) log.WriteDetailLog(kList, "[SQL3:", text, "]。");
  try {
    db.PersistAtMostOnce(text);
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
  db.Hold(row, Progress::kSettling);
  const WriteBackResult result = WriteRow(db, row, OwesPreentrust(row));
  log.WriteDetailLog("[BackFillEntrust2Reentrust]处理结束[l_reentrust_serial_no=", row.l_reentrust_serial_no, "]");
  return result;
}

bool BackFillEntrust2Reentrust(DbSession& db, const Rows& rows) {
  db.task().log.WriteDetailLog(kList, "进入。[Count:", rows.size(), "]");
  std::vector<Block> outcomes;
  std::vector<Block> preentrusts;
  for (const Row& row : rows) {
    if (HasOutcome(*row)) {
      db.Hold(*row, Progress::kSettling);
      AddToBlocks(outcomes, *row, sql::WriteOutcome(*row, sql::kEndOfStatement));
    }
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
