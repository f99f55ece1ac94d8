#include "engine/process/dispatch.h"
#include "engine/process/retry.h"
#include "engine/roles/passes.h"

namespace reentrust {
namespace {

constexpr std::string_view kRoutine = "[DealCmmtftrReentrustData]";

// Goes round the queue once at most; rows that are not due go to its tail. Null when none is due. A retry that it
// takes is held from then on.
Row PopDueRow(Worker& worker, std::string_view tag) {
  TaskState& task = worker.task;
  for (std::size_t left = task.FCmmtftrEntrustQueue.Count(); left > 0; --left) {
    Row row = task.PopCombination();
    if (!row) return row;
    if (WaitedMs(task.log, tag, *row) >= BackOffMs(*row)) {
      worker.db.TakeRetry(*row);
      return row;
    }
    task.FCmmtftrEntrustQueue.Push(std::move(row));
  }
  return nullptr;
}

}  // namespace

void RunArbitragePass(Worker& worker) {
  TaskState& task = worker.task;
  if (task.FCmmtftrEntrustQueue.Count() == 0) return;
  const std::string tag = StrCat(kRoutine, "线程[", worker.index, "]");
  Row row;
  try {
    const platform::Tick start = platform::TickCount();
    worker.parameters = task.RefreshParameters();
    task.log.WriteDetailLog(tag, "FCmmtftrEntrustQueue[FsSys70013=", worker.parameters.FsSys70013,
                            "][FsSys70002=", worker.parameters.FsSys70002, "]");
    const std::size_t start_count = task.FCmmtftrEntrustQueue.Count();
    task.log.WriteNatureLog("线程[", worker.index, "]开始套利处理", start_count, "条");
    while (!task.FStop && (row = PopDueRow(worker, tag))) DealCombination(worker, row);
    task.log.WriteNatureLog("线程[", worker.index, "]套利处理", start_count, "条，耗时=", platform::TicksSince(start));
  } catch (const std::exception& error) {
    const std::string text = ReportPassError(worker, kRoutine, error);
    if (row) Recover(worker, std::move(row), text, SvcKind::kArbitrage);
  }
}

}  // namespace reentrust
