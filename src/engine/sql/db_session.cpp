/*
 * Keeps one thread's database work going through deadlocks, timeouts and lost connections. Persist
 * hands each error to RecoverFrom, which picks a recovery by kind and says whether to run the work
 * again. Once a stop has used up the last try, last_try_made_ stays set for the whole session, and
 * later losses fail without reconnecting.
 */
#include "engine/sql/db_session.h"

#include <algorithm>

#include "database/oracle_dialect.h"
#include "engine/settings.h"
#include "support/delay.h"

namespace reentrust {
namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kDeadlockPause(50);  // for the winner to finish
constexpr int kMostDeadlockRepeats = 20;                 // about a second: by then it is the statement, not bad luck
constexpr int kMostDeadlocksWhileStopping = 5;

}  // namespace

DbSession::DbSession(TaskState& task, std::chrono::seconds statement_limit)
    : task_(task), connection_(gConnectionString, statement_limit) {
  ConnectDb();
}

void DbSession::PersistAtMostOnce(std::string_view statement) {
  const int doubts = connection_.doubts();
  Persist([&] {
    // A rise in the count since the start means that an earlier pass may have committed, so this
    // pass throws before executing anything.
    if (connection_.doubts() != doubts) throw db::Error("提交被中断，可能已生效，不再重复执行。");
    db::Transaction transaction(connection_);  // leaves only the commit to be in doubt
    connection_.Execute(statement);
    transaction.Commit();
  });
}

void DbSession::ReconnectAfter(const std::exception& error) {
  if (db::IsConnectionLost(error) && !task_.FStop) ReconnectDb();
}

void DbSession::ConnectDb() {
  try {
    connection_.Open();
  } catch (const db::Error& error) {
    task_.ReportError("数据连接失败！", error.what());
  }
}

bool DbSession::CheckDbConnect(std::chrono::seconds wait) {
  try {
    connection_.Open();
    connection_.Query(db::kProbe);
    return true;
  } catch (const db::Error&) {
    connection_.Close();
    // The wait follows a failed try, and a stop cuts it short.
    WaitUnlessStopping(wait);
    return false;
  }
}

bool DbSession::ReconnectDb() {
  // The waits grow 3, 4, 5, 6 seconds and then stay at 6.
  for (std::chrono::seconds wait = 3s; !last_try_made_; wait = std::min(wait + 1s, 6s)) {
    // Read before the try, so a stop that arrives during one still leaves one more.
    last_try_made_ = task_.FStop;
    if (CheckDbConnect(wait)) {
      task_.Report(StatusKind::kHint, "重连数据库成功！");
      return true;
    }
    task_.Report(StatusKind::kError, "数据连接失败，正在尝试重连！");
  }
  return false;
}

bool DbSession::RecoverFrom(const db::Error& error, Repeats& repeats) {
  if (!db::IsInterrupted(error)) return false;
  if (dynamic_cast<const db::Deadlock*>(&error)) return AfterDeadlock(error, repeats.deadlocks++);
  // The first repeat starts at once; later ones pause first.
  if (repeats.all > 0) WaitUnlessStopping(1s);  // the database takes this work, yet keeps breaking it off
  return db::IsConnectionLost(error) ? AfterLoss(error) : AfterTimeout(error);
}

bool DbSession::AfterDeadlock(const db::Error& error, int deadlocks) {
  task_.log.WriteErrorLog("[DbSession]数据库死锁，语句未生效：", error.what());
  // The count excludes the present deadlock, so 20 repeats are made and the 21st deadlock throws,
  // out of Persist to its caller.
  if (deadlocks >= kMostDeadlockRepeats) {  // refused, not interrupted
    throw db::Error(StrCat("数据库死锁，语句重复", deadlocks, "次仍未生效：", error.what()));
  }
  // This count spans all work of the session, so the sixth deadlock during a stop ends its work,
  // and so does each one after it.
  if (task_.FStop && ++deadlocks_while_stopping_ > kMostDeadlocksWhileStopping) return false;
  Delay(kDeadlockPause);
  return true;
}

bool DbSession::AfterTimeout(const db::Error& error) {
  task_.ReportError("数据库语句执行超时：", error.what());
  if (!task_.FStop) return true;
  // Makes AfterLoss refuse to reconnect once the connection is closed here.
  last_try_made_ = true;
  connection_.Close();
  return false;
}

bool DbSession::AfterLoss(const db::Error& error) {
  if (last_try_made_) return false;
  task_.log.WriteErrorLog("[ReconnectDb]数据库连接已断开：", error.what());
  return ReconnectDb();
}

void DbSession::WaitUnlessStopping(std::chrono::milliseconds duration) const {
  while (duration > 0ms && !task_.FStop) duration -= Delay(100ms);
}

}  // namespace reentrust
