/*
 * Runs the query threads, which read pending rows from the database. Both entry points run the
 * same QueryThread and differ in mode, tag and wake-up list. Its loop asks every 20 ms whether a
 * read is due; after an exception it pauses 100 ms instead and goes on, so only FStop ends it.
 */
#include "engine/roles/query_role.h"

#include "engine/settings.h"
#include "engine/sql/pending_rows.h"
#include "support/delay.h"

namespace reentrust {
namespace {

constexpr std::chrono::milliseconds kCyclePause(20);
constexpr std::chrono::milliseconds kErrorPause(100);

class QueryThread {
 public:
  QueryThread(TaskState& task, int index, QueryMode mode, std::string_view routine, WakeUpList& wake_ups)
      : task_(task),
        index_(index),
        mode_(mode),
        tag_(StrCat("线程[", index, "]", routine)),
        wake_ups_(wake_ups),
        db_(task) {}

  void Run() {
    task_.log.WriteDetailLog(tag_, "进入。");
    while (!task_.FStop) {
      try {
        ReadIfDue();
        Delay(kCyclePause);
        continue;
      } catch (const std::bad_alloc&) {
        task_.sessions.OutOfMemory();  // a row that was not queued is read again at the next start
      } catch (const std::exception& error) {
        AfterError(error);
      }
      Delay(kErrorPause);
    }
    task_.log.WriteDetailLog(tag_, "结束。");
  }

 private:
  void ReadIfDue() {
    // Returns before TakeAll, so the wake-ups stay in their list.
    if (gReentrustSetting.iOnceQueryCount < 1) return;  // thread 1 has said so
    const std::size_t pushes = wake_ups_.TakeAll();
    // Widened before the multiplication, as a 32-bit product would overflow from 2147484 seconds
    // on.
    const std::int64_t idle_ms = std::int64_t{gReentrustSetting.iNoMesQueryDelay} * 1000;
    // An empty last_read_ makes the first read due at once. With a delay of 5 seconds, an idle
    // thread reads again once more than 5000 ms have passed.
    if (pushes == 0 && !still_have_data_ && last_read_ && platform::TicksSince(*last_read_) <= idle_ms) return;
    task_.log.WriteDetailLog(tag_, "查询数据，消息条数：", pushes);
    QueryReentrustData(db_, index_, mode_, still_have_data_);
    task_.log.WriteDetailLog(tag_, "本次查询数据结束。bStillHavaData=", still_have_data_ ? -1 : 0);
    // Stamped after the read, so the idle delay runs from its end; a read that throws leaves the
    // old stamp.
    last_read_ = platform::TickCount();
  }

  void AfterError(const std::exception& error) noexcept {
    ReportError(error.what());
    // Clearing the stamp makes the next round read without a new push.
    if (db::IsInterrupted(error)) last_read_.reset();  // the push that it was to answer is gone
    try {
      db_.ReconnectAfter(error);
    } catch (...) {
      task_.sessions.OutOfMemory();  // the next read finds the connection as it is
    }
  }

  void ReportError(std::string_view error) const noexcept {
    if (mode_ == QueryMode::kCombinations) {
      return task_.ReportError("补单组合套利委托数据查询线程[", index_, "]出错：", error);
    }
    task_.ReportError(tag_, "补单篮子委托数据查询出错：", error);
  }

  TaskState& task_;
  const int index_;
  const QueryMode mode_;
  const std::string tag_;
  WakeUpList& wake_ups_;
  DbSession db_;
  std::optional<platform::Tick> last_read_;
  bool still_have_data_ = false;
};

}  // namespace

void QueryEntrustData(TaskState& task, int index) {
  QueryThread(task, index, QueryMode::kOrders, "[QueryEntrustData]", task.FEntrustMsgList).Run();
}

void QueryCmmtftrEntrustData(TaskState& task, int index) {
  QueryThread(task, index, QueryMode::kCombinations, "[QueryCmmtftrEntrustData]", task.FCmmtftrMsgList).Run();
}

}  // namespace reentrust
