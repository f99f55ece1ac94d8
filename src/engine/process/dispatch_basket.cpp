#include <algorithm>

#include "engine/process/call.h"
#include "engine/process/dispatch.h"
#include "engine/process/dispatch_steps.h"
#include "engine/sql/claim.h"

namespace reentrust {
namespace {

std::string Tag(const Worker& worker) { return StrCat("[DealBasketSvc]线程[", worker.index, "]"); }

void ReportNothingPacked(Worker& worker, Rows& rows, DealKind kind, std::string_view error) {
  const std::string text = StrCat("处理", BasketLabel(kind), "数据批量打包出错：重新从数据库获取数据。", error);
  worker.task.Report(StatusKind::kFailure, text);
  std::string serial_nos;
  for (Row& row : std::exchange(rows, {})) {
    StrAppend(serial_nos, row->l_reentrust_serial_no, ',');
    Recover(worker, std::move(row), text, SvcKind::kBasket);
  }
  worker.log().WriteErrorLog(Tag(worker), text, " l_reentrust_serial_no in(", serial_nos, ")");
}

// Gives up the rows that cannot be sent, and returns the request for the others; nothing when no row is left.
std::optional<std::string> Pack(Worker& worker, Rows& rows, DealKind kind) {
  PackedBasket packed;
  try {
    packed = PackBasketSvc(rows, worker.Packing());
  } catch (const std::exception& error) {
    ReportNothingPacked(worker, rows, kind, StrCat("[PackBasketSvc]出错：", error.what()));
    return std::nullopt;
  }
  for (const auto& [position, rejection] : packed.rejected) {
    Reject(worker, std::move(rows[position]), rejection, SvcKind::kBasket);
  }
  std::erase(rows, nullptr);
  if (!rows.empty()) return packed.request.GetText();
  ReportNothingPacked(worker, rows, kind, "");
  return std::nullopt;
}

// Leaves in the list the rows that are ours to send.
void Claim(Worker& worker, Rows& rows, DealKind kind) {
  const bool any_claim = std::ranges::any_of(rows, [](const Row& row) { return !row->requeued; });
  const std::optional<std::string> error = UpdateReentrustStatus(worker.db, rows);
  if (!error) {
    for (Row& row : rows) {
      if (!row->claimed) Release(worker, std::move(row));
    }
    std::erase(rows, nullptr);
    // During a stop the claim gives its rows back; a confirmation that found its rows gone has said so.
    if (!rows.empty() || worker.task.FStop || !any_claim) return;
  }
  const std::string text =
      StrCat(worker.Name(), "批量更新", BasketLabel(kind), "撤补委托状态出错,", error.value_or(""));
  worker.task.Report(StatusKind::kError, worker.Name(), "更新", BasketLabel(kind), "撤补委托状态出错。");
  worker.log().WriteErrorLog(Tag(worker), text);
  for (Row& row : std::exchange(rows, {})) SettleUnclaimed(worker, std::move(row), true, text, SvcKind::kBasket);
}

}  // namespace

void DealBasketSvc(Worker& worker, Rows& rows, DealKind kind) {
  TaskLog& log = worker.log();
  const std::string tag = Tag(worker);
  log.WriteDetailLog(tag, "进入。");
  // A request leaves only when each of its rows is ours. If some are not, the rest are packed again.
  while (!rows.empty()) {
    if (worker.task.FStop) {
      for (Row& row : std::exchange(rows, {})) Abandon(worker, std::move(row));
      break;
    }
    const std::optional<std::string> request = Pack(worker, rows, kind);
    if (!request) break;
    log.WriteDetailLog(tag, "PackBasketSvc success, aEntrustList-PKG[", *request, "]");
    const std::size_t packed = rows.size();
    Claim(worker, rows, kind);
    if (rows.size() != packed || worker.task.FStop) continue;
    log.WriteDetailLog(tag, "UpdateReentrustStatus success-aEntrustList");
    CallBasketService(worker, *request, std::exchange(rows, {}), kind);
    log.WriteDetailLog(tag, "CallBasketService end-aEntrustList");
  }
  log.WriteDetailLog(tag, "处理结束。");
}

}  // namespace reentrust
