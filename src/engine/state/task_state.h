#pragma once

#include <atomic>
#include <deque>
#include <mutex>

#include "engine/model/entrust_data.h"
#include "engine/model/monitor_message.h"
#include "engine/model/reference_data.h"
#include "engine/state/serial_set.h"
#include "engine/state/session_watch.h"
#include "engine/state/task_log.h"
#include "engine/state/wake_up_list.h"
#include "support/host_link.h"
#include "support/locked_queue.h"

namespace reentrust {

struct SystemParameters {
  std::string FsSys70013 = "0";  // "1" sends orders with launch flag "D" as baskets
  std::string FsSys70002 = "0";  // "0" sends baskets without the risk check
};

// What the threads of a task share.
//
// FOrderListLock may be held while the serial set, the log or the monitor's message queue is locked; every other lock
// is taken alone. None is held across a statement, a service call or a send to the host.
class TaskState {
 public:
  TaskState(const TTaskHostRecord& host, WindowHandle monitor, TaskLog& task_log)
      : FHostRecord(host), log(task_log), FReEntrustSerialNoList(task_log), sessions(task_log), FMonitorForm(monitor) {}

  // Waits for the host's answer. Never throws: a text that memory cannot hold is dropped, and the host hears so once.
  void Report(StatusKind kind, const auto&... parts) const noexcept {
    try {
      SendHostStatus(&FHostRecord, kind, StrCat(parts...), 0, static_cast<std::uint32_t>(log.RecordsWritten()));
    } catch (...) {
      log.NoteMemoryRanOut();  // only the text's making throws
    }
  }

  // Tells the host of an error, and logs the same text.
  void ReportError(const auto&... parts) const noexcept {
    Report(StatusKind::kError, parts...);
    log.WriteErrorLog(parts...);
  }

  // Posts counts to the monitor window.
  void Count(TMonitroMessage counts) const;

  // The values that were read last.
  SystemParameters Parameters() const;

  // Reads them from the database again. Throws when that fails.
  SystemParameters RefreshParameters();

  std::size_t WaitingOrders() const;

  // Sets FStop, and notes when the stop came unless it had come already.
  void RequestStop();

  // When the stop came; now, for a stop that was set on FStop alone.
  platform::Tick StopTick() const;

  // For another run: no stop has come.
  void ClearStop();

  // The head of the work list or of the queue, due or not; null when there is none.
  Row PopOrder();
  Row PopCombination() { return FCmmtftrEntrustQueue.Pop().value_or(nullptr); }

  const TTaskHostRecord& FHostRecord;
  TaskLog& log;

  std::atomic<bool> FStop = false;
  std::atomic<bool> FInitDone = false;
  ReferenceData reference;

  WakeUpList FEntrustMsgList;
  WakeUpList FCmmtftrMsgList;
  SerialSet FReEntrustSerialNoList;

  mutable std::mutex FOrderListLock;
  std::deque<Row> FReEntrustOrderList;  // basket and single rows, under FOrderListLock
  TMyQueue<Row> FCmmtftrEntrustQueue;   // combination rows

  SessionWatch sessions;

 private:
  const WindowHandle FMonitorForm;
  mutable std::mutex parameters_mutex_;
  SystemParameters parameters_;
  std::atomic<std::int64_t> stop_tick_ = -1;  // -1 until a stop comes
};

}  // namespace reentrust
