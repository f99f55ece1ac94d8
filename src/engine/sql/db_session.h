#pragma once

#include <chrono>

#include "database/connection.h"
#include "engine/state/task_state.h"

namespace reentrust {

// One thread's connection to the trading database, and its way on after a lost connection, a statement that ran out of
// time, or a deadlock.
//
// While the task runs, it never gives up on the database, only on a statement that keeps losing a deadlock. Once the
// task is stopping it connects again one more time, and waits for no second time limit. After that the connection
// stays closed, so that all remaining work fails at once.
class DbSession {
 public:
  // Connects. A failure is reported, and the first statement then finds the connection lost.
  explicit DbSession(TaskState& task, std::chrono::seconds statement_limit = db::kStatementLimit);

  // Says goodbye to the server while the watch still sees it.
  ~DbSession() { connection_.Close(); }

  DbSession(const DbSession&) = delete;
  DbSession& operator=(const DbSession&) = delete;

  TaskState& task() const { return task_; }
  db::Connection& connection() { return connection_; }

  // Runs `work`, and runs it again whenever it is interrupted. Any other error is the caller's, and so is a deadlock
  // that `work` has lost for about a second. What was interrupted may have been committed, so `work` must be safe to
  // repeat.
  template <typename Work>
  auto Persist(Work work) {
    Repeats repeats;
    for (;; ++repeats.all) {
      try {
        return work();
      } catch (const db::Error& error) {
        if (!RecoverFrom(error, repeats)) throw;
      }
    }
  }

  // Commits a statement that must not take effect twice. It is repeated only while it is certain that it has not.
  void PersistAtMostOnce(std::string_view statement);

  // The rows that this thread holds, for the watch: see SessionWatch::Entry.
  void Hold(const TEntrustData& row, Progress progress) { watched_.Hold(row, progress); }
  void Requeue(const TEntrustData& row, std::chrono::milliseconds due_in) { watched_.Requeue(row, due_in); }
  void TakeRetry(const TEntrustData& row) { watched_.TakeRetry(row); }
  void Settle(const TEntrustData& row) { watched_.Settle(row.l_reentrust_serial_no); }
  void PutOnRecord(const TEntrustData& row, std::string_view why) { watched_.PutOnRecord(row, why); }
  void Taken(const TEntrustData& row) { watched_.Taken(row); }
  bool Holds(const TEntrustData& row) const { return watched_.Holds(row.l_reentrust_serial_no); }
  bool LinesOnRecord(std::span<const Row> rows) const { return watched_.LinesOnRecord(rows); }
  bool LinesOnRecord(std::span<TEntrustData* const> rows) const { return watched_.LinesOnRecord(rows); }

  // Waits until the last lines of those rows that have one are in the error log or with the host, the log hurrying
  // meanwhile, unless `give_up` says so first. Returns whether they are.
  template <typename Rows, typename GiveUp>
  bool AwaitLines(const Rows& rows, GiveUp give_up) const {
    while (!LinesOnRecord(rows)) {
      if (give_up()) return false;
      task_.log.AwaitProgress(std::chrono::milliseconds(50));
    }
    return true;
  }
  std::size_t Held() const { return watched_.Held(); }

  // For an error that ended work outside Persist. When the connection was lost, waits until the database is back or the
  // task is stopping.
  void ReconnectAfter(const std::exception& error);

 private:
  void ConnectDb();
  bool CheckDbConnect(std::chrono::seconds wait);

  // Tries until the database answers, telling the host of each attempt. False when the stop has used up the tries.
  bool ReconnectDb();

  // Of one piece of work.
  struct Repeats {
    int all = 0;
    int deadlocks = 0;
  };

  // These return whether the work is to be repeated.
  bool RecoverFrom(const db::Error& error, Repeats& repeats);
  // A statement that loses every time counts as refused, so that its work goes on without it.
  bool AfterDeadlock(const db::Error& error, int deadlocks);
  bool AfterTimeout(const db::Error& error);
  bool AfterLoss(const db::Error& error);

  void WaitUnlessStopping(std::chrono::milliseconds duration) const;

  TaskState& task_;
  db::Connection connection_;
  SessionWatch::Entry watched_{task_.sessions, connection_};
  bool last_try_made_ = false;
  int deadlocks_while_stopping_ = 0;
};

}  // namespace reentrust
