#include "engine/roles/processing_role.h"

#include "engine/process/retry.h"
#include "engine/roles/passes.h"
#include "support/delay.h"

namespace reentrust {
namespace {

constexpr std::chrono::milliseconds kPassPause(10);

// A Tuxedo session that is connected for as long as the role lasts.
class ConnectedSession {
 public:
  ConnectedSession(const TaskState& task, int index, std::string_view routine, const TuxedoClient& client)
      : task_(task), index_(index), routine_(routine), session_(client) {
    session_.Connect();
  }

  // Reports and logs never throw, so neither does this.
  ~ConnectedSession() {
    try {
      session_.Disconnect();
    } catch (const std::exception& error) {
      task_.Report(StatusKind::kError, "[", index_, "]关闭Tuxedo出错：", error.what());
      task_.log.WriteErrorLog(routine_, "[", index_, "]关闭Tuxedo出错：", error.what());
    }
  }

  TradingServices& services() { return session_; }

 private:
  const TaskState& task_;
  const int index_;
  const std::string_view routine_;
  TReTuxedoService session_;
};

void Process(TaskState& task, int index, const TuxedoClient& client, std::string_view routine,
             void (*run_pass)(Worker&), Row (TaskState::*pop)()) {
  task.log.WriteDetailLog(routine, "线程[", index, "]进入。");
  DbSession db(task);
  ConnectedSession session(task, index, routine, client);
  Worker worker{task, index, db, session.services(), GetServiceLibrary(), task.Parameters()};
  while (!task.FStop) {
    try {
      run_pass(worker);
    } catch (const std::bad_alloc&) {
      task.sessions.OutOfMemory();  // the watch has what the pass had, and the next pass goes on
    }
    Delay(kPassPause);
  }
  // Every thread does this after its own last pass, so whichever queued a retry last also finds it.
  while (Row row = (task.*pop)()) {
    db.TakeRetry(*row);
    Abandon(worker, std::move(row));
  }
  task.log.WriteDetailLog(routine, "线程[", index, "]结束。");
}

}  // namespace

void DealReentrustData(TaskState& task, int index, const TuxedoClient& client) {
  Process(task, index, client, "[DealReentrustData]", RunOrderPass, &TaskState::PopOrder);
}

void DealCmmtftrReentrustData(TaskState& task, int index, const TuxedoClient& client) {
  Process(task, index, client, "[DealCmmtftrReentrustData]", RunArbitragePass, &TaskState::PopCombination);
}

}  // namespace reentrust
