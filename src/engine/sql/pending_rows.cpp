/*
 * Polls the table for waiting rows and hands the new ones to the task. QueryReentrustData picks
 * Orders or Combinations, which supply the statement, the container and its locking, and Read does
 * the same work for both. A row stays in status '6' until it is claimed, so successive polls can
 * return it again. The task's FReEntrustSerialNoList is what keeps such a row from being queued
 * twice.
 */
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

// All that sets the read of orders apart from that of combinations.
struct Orders {
  static constexpr unsigned kQuery = kOrderQuery;
  static constexpr std::string_view kList = "FReEntrustOrderList";
  static constexpr std::string_view kListLabel = "非商品期货处理列表";
  static constexpr std::string_view kStatementLabel = "补单数据查询SQL=";

  // Traces the statement on each poll, even one that finds nothing; for combinations the trace is
  // left to Read, which writes it only when rows came back.
  std::string Statement(const sql::PendingFilter& filter) const {
    const std::string statement = sql::PendingOrders(filter);
    task.log.WriteTraceLog(kStatementLabel, statement);
    return statement;
  }

  // Count and Add need it.
  std::unique_lock<std::mutex> Lock() const { return std::unique_lock(task.FOrderListLock); }
  std::size_t Count() const { return task.FReEntrustOrderList.size(); }
  void Add(Row row) const { task.FReEntrustOrderList.push_back(std::move(row)); }

  // The half for the other kind is fixed at zero, as one read covers one kind. With 5 found and 3
  // queued, the text reports 5 and 3 for orders and 0 and 0 for combinations.
  static std::string Totals(std::size_t found, std::size_t queued) {
    return StrCat("其中非套利", found, "条，需撤补", queued, "条;其中套利0条，需撤补0条");
  }

  TaskState& task;
};

struct Combinations {
  static constexpr unsigned kQuery = kCombinationQuery;
  static constexpr std::string_view kList = "FCmmtftrEntrustQueue";
  static constexpr std::string_view kListLabel = "商品期货处理列表";
  static constexpr std::string_view kStatementLabel = "合笔补单数据查询SQL=";

  std::string Statement(const sql::PendingFilter& filter) const { return sql::PendingCombinations(filter); }

  // The queue locks itself.
  std::unique_lock<std::mutex> Lock() const { return {}; }
  std::size_t Count() const { return task.FCmmtftrEntrustQueue.Count(); }
  void Add(Row row) const { task.FCmmtftrEntrustQueue.Push(std::move(row)); }

  static std::string Totals(std::size_t found, std::size_t queued) {
    return StrCat("其中非套利0条，需撤补0条;其中套利", found, "条，需撤补", queued, "条");
  }

  TaskState& task;
};

// Returns how many rows were new.
template <typename Kind>
std::size_t QueueNewRows(const Kind& kind, int thread_index, const db::ResultSet& result) {
  TaskState& task = kind.task;
  const RowReader reader(result, Kind::kQuery);
  const std::size_t serial_column = result.Column("L_REENTRUST_SERIAL_NO");
  // Taken once before the loop, so that all rows of one read are judged by the same value.
  const std::string sys70013 = task.Parameters().FsSys70013;

  std::size_t queued = 0;
  // Held until the function returns. For combinations it is an empty unique_lock that holds
  // nothing.
  const auto lock = kind.Lock();
  for (std::size_t record = 0; record < result.RowCount(); ++record) {
    // Read wide, so that even a row whose number is out of range enters the set and stops one read only.
    const std::int64_t serial_no = TruncEps(result.At(record, serial_column).AsFloat());
    // Add tests and inserts in one step, and false means that the number was there already. It
    // comes before the full read of the record, so a known row costs no conversion.
    if (!task.FReEntrustSerialNoList.Add(serial_no)) {
      task.log.WriteDetailLog("[QueryReentrustData]线程[", thread_index, "]", Kind::kListLabel, "，", Kind::kList,
                              "已存在该撤补序号：", serial_no);
      continue;
    }
    auto row = std::make_unique<TEntrustData>(reader.Read(record));
    // The line is written before the push, hence the + 1. For combinations no lock is held, so the
    // queue may change in between and the figure is approximate.
    task.log.WriteDetailLog("[QueryReentrustData]线程[", thread_index, "]加入", Kind::kList, "队列", Kind::kList,
                            ".count=", kind.Count() + 1, "，明细：", *row);
    SendQueryDataMessage(task, *row, sys70013);
    // The row is given away here, so whatever still reads it, such as the log line and the
    // message, has to come first.
    kind.Add(std::move(row));
    ++queued;
  }
  return queued;
}

// The lock lasts only for the comparison. Read pauses after this returns, so the order list stays
// open to other threads during the pause.
bool HasBacklog(const auto& kind) {
  const auto lock = kind.Lock();
  return kind.Count() >= kBacklogLimit;
}

template <typename Kind>
void Read(const Kind& kind, DbSession& db, int thread_index, bool& still_have_data) {
  TaskState& task = kind.task;
  const platform::Tick start = platform::TickCount();
  // Cleared before the query, so that a failed query does not leave the caller with the answer of
  // an earlier read.
  still_have_data = false;

  const sql::PendingFilter filter{gReentrustSetting.iOnceQueryCount, GetSysParam(60962, "0", task.FStop) == "1"};
  const std::string statement = kind.Statement(filter);
  const db::ResultSet result = db.connection().Query(statement);
  const std::size_t found = result.RowCount();
  if (found > 0) task.log.WriteTraceLog(Kind::kStatementLabel, statement);
  // A full read suggests that more rows wait: with a limit of 200, 200 rows give true and 199 give
  // false. Exactly 200 waiting rows also give true, and the next read settles it. cmp_equal
  // compares the unsigned count with the signed limit without a sign conversion.
  still_have_data = std::cmp_equal(found, filter.limit);

  const std::size_t queued = found > 0 ? QueueNewRows(kind, thread_index, result) : 0;
  if (HasBacklog(kind)) Delay(kBacklogPause);
  task.FReEntrustSerialNoList.Prune();
  // Rows that were all known already count as nothing new, so repeated polls do not fill the log
  // with timings.
  if (queued == 0) return;
  task.log.WriteNatureLog("线程[", thread_index, "]查询撤补数据耗时=", platform::TicksSince(start),
                          Kind::Totals(found, queued));
}

}  // namespace

void QueryReentrustData(DbSession& db, int thread_index, QueryMode mode, bool& still_have_data) {
  if (mode == QueryMode::kOrders) {
    Read(Orders{db.task()}, db, thread_index, still_have_data);
  } else {
    Read(Combinations{db.task()}, db, thread_index, still_have_data);
  }
}

}  // namespace reentrust
