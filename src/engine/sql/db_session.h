#pragma once

#include <chrono>

#include "database/connection.h"
#include "engine/state/task_state.h"

namespace reentrust {

// One thread's connection to the trading database, and its way back after the connection was lost.
class DbSession {
 public:
  // Connects. A failure is reported, and the first statement then finds the connection lost.
  explicit DbSession(TaskState& task);

  TaskState& task() const { return task_; }
  db::Connection& connection() { return connection_; }

  // Tries until the database answers, telling the host of each attempt. Once the task is stopping it tries once more.
  void ReconnectDb();

  // Runs `work`, and runs it again after reconnecting whenever it loses the connection; once the task is stopping, one
  // more time at most. Any other error is the caller's. What was lost may have been committed, so `work` must be safe
  // to repeat.
  template <typename Work>
  auto Persist(Work work) {
    bool last_try = false;
    for (int repeats = 0;; ++repeats) {
      try {
        return work();
      } catch (const db::Error& error) {
        if (last_try || !db::IsConnectionLost(error)) throw;
        RecoverFrom(error, repeats);
        last_try = task_.FStop;
      }
    }
  }

  // Grows whenever Persist repeats its work.
  int losses() const { return losses_; }

 private:
  void ConnectDb();
  bool CheckDbConnect(std::chrono::seconds wait);
  void RecoverFrom(const db::Error& error, int repeats);
  void WaitUnlessStopping(std::chrono::milliseconds duration) const;

  TaskState& task_;
  db::Connection connection_;
  int losses_ = 0;
};

}  // namespace reentrust
