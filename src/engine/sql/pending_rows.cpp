#include "engine/sql/pending_rows.h"

#include "engine/rules/classify.h"
#include "engine/settings.h"
#include "engine/sql/row_reader.h"
#include "engine/sql/statements.h"
#include "support/delay.h"
#include "support/system_parameters.h"

namespace reentrust {
namespace {

constexpr std::size_t kBacklogLimit = 10'000;
constexpr std::chrono::seconds kBacklogPause(1);

void SendQueryDataMessage(const TaskState& task, const TEntrustData& row, std::string_view sys70013) {
  const std::int32_t svc_id = MonitorSvcId(JudgeCallSvc(TraitsOf(row, sys70013)));
  task.log.WriteDetailLog("[SendQueryDataMessage]发送[l_reentrust_serial_no:", row.l_reentrust_serial_no,
                          "]查询消息：iSvcId：", svc_id);
  task.Count({.iSvcId = svc_id, .iQueryCount = 1});
}

// Returns how many rows were new.
std::size_t QueueNewRows(TaskState& task, int thread_index, QueryMode mode, const db::ResultSet& result) {
  const bool orders = mode == QueryMode::kOrders;
  const std::string_view list = orders ? "FReEntrustOrderList" : "FCmmtftrEntrustQueue";
  const RowReader reader(result, orders ? kOrderQuery : kCombinationQuery);
  const std::size_t serial_column = result.Column("L_REENTRUST_SERIAL_NO");
  const std::string sys70013 = task.Parameters().FsSys70013;

  std::size_t queued = 0;
  const auto lock = orders ? std::unique_lock(task.FOrderListLock) : std::unique_lock<std::mutex>();
  for (std::size_t record = 0; record < result.RowCount(); ++record) {
    // Read wide, so that even a row whose number is out of range enters the set and stops one read only.
    const std::int64_t serial_no = TruncEps(result.At(record, serial_column).AsFloat());
    if (!task.FReEntrustSerialNoList.Add(serial_no)) {
      task.log.WriteDetailLog("[QueryReentrustData]线程[", thread_index, orders ? "]非" : "]", "商品期货处理列表，",
                              list, "已存在该撤补序号：", serial_no);
      continue;
    }
    auto row = std::make_unique<TEntrustData>(reader.Read(record));
    const std::size_t count = orders ? task.FReEntrustOrderList.size() : task.FCmmtftrEntrustQueue.Count();
    task.log.WriteDetailLog("[QueryReentrustData]线程[", thread_index, "]加入", list, "队列", list,
                            ".count=", count + 1, "，明细：", *row);
    SendQueryDataMessage(task, *row, sys70013);
    orders ? task.FReEntrustOrderList.push_back(std::move(row)) : task.FCmmtftrEntrustQueue.Push(std::move(row));
    ++queued;
  }
  return queued;
}

}  // namespace

void QueryReentrustData(DbSession& db, int thread_index, QueryMode mode, bool& still_have_data) {
  TaskState& task = db.task();
  const bool orders = mode == QueryMode::kOrders;
  const platform::Tick start = platform::TickCount();
  still_have_data = false;

  const sql::PendingFilter filter{gReentrustSetting.iOnceQueryCount, GetSysParam(60962, "0") == "1"};
  const std::string statement = orders ? sql::PendingOrders(filter) : sql::PendingCombinations(filter);
  if (orders) task.log.WriteTraceLog("补单数据查询SQL=", statement);
  const db::ResultSet result = db.connection().Query(statement);
  const std::size_t found = result.RowCount();
  if (found > 0) task.log.WriteTraceLog(orders ? "" : "合笔", "补单数据查询SQL=", statement);
  still_have_data = std::cmp_equal(found, filter.limit);

  const std::size_t queued = found > 0 ? QueueNewRows(task, thread_index, mode, result) : 0;
  if ((orders ? task.WaitingOrders() : task.FCmmtftrEntrustQueue.Count()) >= kBacklogLimit) Delay(kBacklogPause);
  task.FReEntrustSerialNoList.Prune();
  if (queued == 0) return;
  task.log.WriteNatureLog("线程[", thread_index, "]查询撤补数据耗时=", platform::TicksSince(start), "其中非套利",
                          orders ? found : 0, "条，需撤补", orders ? queued : 0, "条;其中套利", orders ? 0 : found,
                          "条，需撤补", orders ? 0 : queued, "条");
}

}  // namespace reentrust
