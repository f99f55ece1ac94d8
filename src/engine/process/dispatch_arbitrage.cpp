/*
 * Sends one two-legged row: reads both legs from the database, packs them into a request, claims
 * the row and only then calls the service. A step that fails disposes of the row itself, by moving
 * it into one of the retry, release or give-up routines, and returns false or nothing, so
 * DealCombination just returns. The stop flag is read before the first step and again after the
 * claim, since the claim takes time in which a stop can begin.
 */
#include "engine/process/call.h"
#include "engine/process/dispatch.h"
#include "engine/process/dispatch_steps.h"
#include "engine/sql/claim.h"
#include "engine/sql/legs.h"

namespace reentrust {
namespace {

constexpr std::string_view kRoutine = "[DealCmmtftrReentrustData]";

std::string Tag(const Worker& worker) { return StrCat(kRoutine, "线程[", worker.index, "]"); }

// Tells the host, and returns the text for the log.
std::string ReportFailure(const Worker& worker, const TEntrustData& row, std::string_view problem,
                          std::string_view error) {
  worker.task.Report(StatusKind::kError, worker.Name(), problem, ",原委托序号为", row.l_re_cancel_serial_no);
  return StrCat(worker.Name(), problem, ",l_reentrust_serial_no=", row.l_reentrust_serial_no, ",", error);
}

// On false the row has been moved away and must not be touched. A failed read counts as an attempt
// even for a row that is not yet claimed, unlike a packing error, which only releases such a row.
bool LoadLegs(Worker& worker, Row& row, Legs& legs) {
  if (const std::optional<std::string> error = GetCmmtftrEntrustInfo(worker.db, *row, legs)) {
    const std::string text = ReportFailure(worker, *row, "获取套利委托明细出错", *error);
    worker.log().WriteErrorLog(kRoutine, text);
    // The user's message quotes this field if the failure turns out to be the last, so it is set
    // before the row is moved.
    row->vc_mc_error_msg = "获取套利委托明细出错。";
    ReDealEntrustData(worker, std::move(row), text, SvcKind::kArbitrage);
    return false;
  }
  worker.log().WriteDetailLog(Tag(worker),
                              "GetCmmtftrEntrustInfo success;[l_reentrust_serial_no=", row->l_reentrust_serial_no,
                              "]aSubEntrustDataA.l_entrust_serial_no:", legs.a.l_entrust_serial_no,
                              "aSubEntrustDataB.l_entrust_serial_no:", legs.b.l_entrust_serial_no);
  return true;
}

// Nothing when the row cannot be sent; it has then been dealt with.
std::optional<std::string> Pack(Worker& worker, Row& row, Legs& legs) {
  Packed packed;
  try {
    packed = PackCmmtftrSvc(*row, legs, worker.Packing());
  } catch (const std::exception& error) {
    const std::string text = ReportPackError(worker, *row, "[PackCmmtftrSvc]", error);
    worker.log().WriteErrorLog(Tag(worker), text);
    Recover(worker, std::move(row), text, SvcKind::kArbitrage);
    return std::nullopt;
  }
  return RequestOrReject(worker, row, packed, SvcKind::kArbitrage);
}

bool Claim(Worker& worker, Row& row) {
  // Read before the claim, so that the test below goes by how the row arrived.
  const bool requeued = row->requeued;
  const std::optional<std::string> error = UpdateReentrustStatus(worker.db, *row);
  // Ownership is asked before the error is looked at, and a row that is ours goes on to the call.
  if (IsOurs(*row)) return true;
  if (!error && (worker.task.FStop || requeued)) {
    Release(worker, std::move(row));  // the stop has left it waiting, or its confirmation found it gone, and said so
    return false;
  }
  const std::string text = ReportFailure(worker, *row, "更新套利撤补委托状态出错", error.value_or(""));
  worker.log().WriteErrorLog(text);
  // Without an error the row is released, although the failure has been reported; with one, a
  // claimed row is confirmed again later and any other has failed an attempt.
  SettleUnclaimed(worker, std::move(row), error.has_value(), text, SvcKind::kArbitrage);
  return false;
}

}  // namespace

void DealCombination(Worker& worker, Row& row) {
  if (worker.task.FStop) return Abandon(worker, std::move(row));
  Legs legs;
  if (!LoadLegs(worker, row, legs)) return;
  const std::optional<std::string> request = Pack(worker, row, legs);
  if (!request) return;
  const std::string tag = Tag(worker);
  worker.log().WriteDetailLog(tag, "PackCmmtftrSvc success, CmmtftrEntrust-PKG[", *request, "]");
  if (!Claim(worker, row)) return;
  // The claim may have succeeded just before the stop. A claimed row is then given up, not left
  // behind as taken.
  if (worker.task.FStop) return Abandon(worker, std::move(row));
  worker.log().WriteDetailLog(tag, "UpdateReentrustStatus success-CmmtftrEntrust");
  CallCmmtftrService(worker, *request, std::move(row), legs);
  worker.log().WriteDetailLog(tag, "CallCmmtftrService end-CmmtftrEntrust");
}

}  // namespace reentrust
