// The single and the arbitrage call: one order each, and one reply rule.
#include "engine/process/call.h"
#include "engine/process/retry.h"
#include "engine/sql/failures.h"
#include "engine/sql/write_back.h"
#include "support/host_log.h"

namespace reentrust {
namespace {

using platform::TicksSince;

// One call, from its request to its settled row.
struct OrderCall {
  Worker& worker;
  SvcKind kind;
  std::string_view routine;
  std::string service;
  // Held by reference, so the caller's string must outlive this object.
  const std::string& request;
  // Built from routine and worker, which must stay declared above it because members are
  // initialised in declaration order. Thread 3 of the single call gets
  // "[CallSingleService][aThreadIndex:3]".
  std::string tag = StrCat(routine, "[aThreadIndex:", worker.index, "]");
  // Taken when the object is made, so the logged call time also covers what runs before the
  // request leaves, such as the wait for the row's line in SendRequest.
  platform::Tick start = platform::TickCount();
  // Empty until Send fills it. The settling functions read the raw reply from here, so they must
  // run after Send.
  CallResult result;

  // Nothing when the request never left; the row is then as it was.
  std::optional<Outcome> Send(Row& row, std::string_view serial_item) {
    // The one row is lent as a span of length 1 and ownership stays with the caller. An exception
    // passes through here, after SendRequest has put the row on record if the call itself threw.
    Sending sending = SendRequest(worker, service, request, {&row, 1});
    if (!sending.result) {
      row->vc_mc_error_msg = sending.unsent;
      // This moves the row away, so after an empty result the caller's pointer is null and must
      // not be used.
      ReDealEntrustData(worker, std::move(row), sending.unsent, kind);
      return std::nullopt;
    }
    result = std::move(*sending.result);
    if (!result.answered()) {
      worker.log().WriteErrorLog(routine, worker.Name(), "调用服务[", service, "]出错,服务返回：", result.reply,
                                 "，调用服务字符串：", request);
    }
    Outcome outcome = ReadOrderReply(result, serial_item);
    // Done before anything is settled or reported. For a placed order this sets status '5' and the
    // new number in the row, which the write-back depends on.
    HoldOutcome(worker, *row, outcome);
    return outcome;
  }

  // Logs two spans: from the making of this object, and from the moment the row was read, which
  // also includes its time in the engine before the call.
  void LogTimes(const TEntrustData& row, std::string_view service_part) const {
    worker.log().WriteNatureLog("线程[", worker.index, "]撤补序号", row.l_reentrust_serial_no,
                                ",撤成时间=", row.l_wthdrw_rvk_time, ";调用服务", service_part,
                                "耗时=", TicksSince(start), ";转换机处理耗时=", TicksSince(row.l_query_time));
  }
};

// The two codes with a meaning of their own have it only here, in a failed call.
void SettleFailedCall(const OrderCall& call, Row row, const Refused& refused) {
  Worker& worker = call.worker;
  row->vc_error_msg = StrCat(call.kind == SvcKind::kSingle ? call.routine : "", "调用服务[", call.service,
                             "]出错 ,错误信息：", call.result.reply);
  // Risk control replaces the service's reason with a fixed text for the user; 799999 keeps the
  // reason as it came.
  row->vc_mc_error_msg = refused.code == kRiskControl ? "触犯风控" : refused.reason;

  const bool is_hint = IsHint(refused.code);
  // SendRequest has reset the field to 0, so a failed call with any other code, or with none,
  // hands the row on with 0. IsHint is false for an empty code, which makes the dereference valid.
  if (is_hint) row->l_error_code = *refused.code;
  const std::string text = is_hint ? StrCat(worker.Name(), "调用服务[", call.service, "]，提示：", row->vc_mc_error_msg)
                                   : FailedCallText(worker, call.service, refused);
  worker.task.Report(is_hint ? StatusKind::kHint : StatusKind::kFailure, text);
  ReDealEntrustData(worker, std::move(row), text, call.kind);
}

// Takes the row over for good: both branches end by handing it to the retry rule.
void SettleRefused(const OrderCall& call, Row row, const Refused& refused) {
  if (!call.result.answered()) return SettleFailedCall(call, std::move(row), refused);
  // An answered refusal must carry a code, as it is read here without a test. The code goes into
  // the texts but not into l_error_code, which stays 0.
  const std::string text = StrCat(call.tag, "[", call.service, "]服务处理有误，iErrCode=", *refused.code,
                                  ",sErrMsg=", refused.reason, ",l_reentrust_serial_no=", row->l_reentrust_serial_no);
  row->vc_mc_error_msg = refused.reason;
  call.worker.task.Report(StatusKind::kFailure, text);
  call.worker.log().WriteErrorLog(text, ",[", call.result.reply, "]");
  ReDealEntrustData(call.worker, std::move(row), StrCat(text, ",iErrCode=", *refused.code), call.kind);
}

// Runs for a placed order even when its number was absent or the write-back failed, because the
// count is of orders placed, not of rows updated.
void CountSuccess(const OrderCall& call, const TEntrustData& row, std::int32_t svc_id) {
  call.worker.log().WriteDetailLog(call.tag, "处理成功，销毁内存数据[", row, "]");
  call.worker.log().WriteDetailLog(call.tag, "发送消息，iSvcId:", svc_id, ";iSuccessCount:1");
  call.worker.task.Count({.iSvcId = svc_id, .iSuccessCount = 1});
}

// The call has put the reply's status and number into the row.
void WriteBackSingle(const OrderCall& call, TEntrustData& row, const Placed& placed) {
  TaskState& task = call.worker.task;
  // Without a number there is nothing to write back, so the row is put on record instead. It does
  // not go to the retry rule, since the order exists and a second request would place it twice.
  if (!placed.serial_no) {
    const std::string text =
        StrCat("[", call.service, "]服务返回串有误，没有l_entrust_serial_no字段,无法反填到撤补表。", ",原委托序号为",
               row.l_re_cancel_serial_no);
    task.Report(StatusKind::kError, text);
    task.log.WriteErrorLog(call.routine, text, ",[", call.result.reply, "]");
    return call.worker.db.PutOnRecord(row, kPlacedWithoutNumber);
  }
  task.log.WriteDetailLog(call.tag, "调用[", call.service, "]成功,获取反填委托序号。[aEntrustData:", row, "]");
  // A failed write is reported and logged with its error text, but the row is not retried, for the
  // same reason.
  if (const auto [written, error] = BackFillEntrust2Reentrust(call.worker.db, row); !written) {
    const std::string text = StrCat("[", call.service, "]调用成功，反填新下达委托序号到撤补表失败。");
    task.Report(StatusKind::kError, text);
    task.log.WriteErrorLog(call.routine, text, ",l_reentrust_serial_no=", row.l_reentrust_serial_no, ",[",
                           call.result.reply, "],", error);
  } else {
    task.log.WriteDetailLog(call.tag, "调用[", call.service, "]成功,获取反填委托序号。BackFillEntrust2Reentrust成功");
  }
}

// The same, for an arbitrage order.
void WriteBackCombination(const OrderCall& call, TEntrustData& row, const Placed& placed) {
  TaskState& task = call.worker.task;
  const auto report = [&](std::string_view problem) {
    ReportWithReply(call.worker, StrCat(call.tag, "[", call.service, "]", problem), call.result.reply);
  };
  // The number expected here is the batch of the two legs, not that of a single order.
  if (!placed.serial_no) {
    report("服务返回串有误，没有l_batch_serial_no字段,无法循环解析返回串。");
    return call.worker.db.PutOnRecord(row, kPlacedWithoutNumber);
  }
  task.log.WriteDetailLog(call.tag, "回填相关字段后[", row, "]");
  if (!BackFillEntrust2Reentrust(call.worker.db, row).written) report("调用成功，反填新下达委托批号到撤补表失败。");
  task.log.WriteDetailLog(call.tag, "BackFillEntrust2Reentrust");
}

// Reached before any request is made, so the row can go to the retry rule with no risk of a second
// order.
void FailWithoutService(Worker& worker, Row row, DealKind kind) {
  const std::string text = StrCat("[CallSingleService]", worker.Name(), "判断调用服务出错，ord(eJudgeResult)=", kind);
  worker.task.ReportError(text);
  row->vc_error_msg = text;
  row->vc_mc_error_msg = "判断调用服务出错。";
  ReDealEntrustData(worker, std::move(row), text, SvcKind::kSingle);
}

// The row is claimed by now, so a missing log library must not stop its call.
void NoteInHostLog(const Worker& worker, const std::string& request) {
  // The text is built inside the try as well, so running out of memory there is caught like a
  // failure of the library.
  try {
    WriteToHostLogEx(0, StrCat("[CallSingleService]", worker.Name(), "报文：", request));
  } catch (const std::exception& error) {
    worker.log().WriteErrorLog("[CallSingleService]", worker.Name(), "写日志出错：", error.what());
  }
}

}  // namespace

// Picks the service from the row's traits, sends once, then settles by outcome: placed is written
// back and counted, refused goes to the retry rule, and unknown is put on record.
void CallSingleService(Worker& worker, const std::string& request, Row row) {
  TaskLog& log = worker.log();
  log.WriteDetailLog("[CallSingleService][aThreadIndex:", worker.index, "]进入。[aEntrustData:", *row,
                     "][PKG:", request, "]");
  const DealKind kind = JudgeSingleService(worker.Traits(*row));
  const std::optional<std::string> service = GetSingleSvcName(kind);
  if (!service) return FailWithoutService(worker, std::move(row), kind);

  OrderCall call{worker, SvcKind::kSingle, "[CallSingleService]", *service, request};
  NoteInHostLog(worker, request);
  const std::optional<Outcome> sent = call.Send(row, "l_entrust_serial_no");
  if (!sent) return;
  const Outcome& outcome = *sent;
  // These logs read the row, so they must come before the branches below, one of which moves it
  // away.
  if (call.result.answered()) {
    log.WriteNatureLog(call.routine, "线程[", worker.index, "]调用服务[", *service, "]成功，耗时：(",
                       TicksSince(call.start), "),[aEntrustData", *row, "][sReceiveStr:", call.result.reply, "]");
    call.LogTimes(*row, StrCat("[", *service, "]"));
  }

  if (const auto* placed = std::get_if<Placed>(&outcome)) {
    WriteBackSingle(call, *row, *placed);
    CountSuccess(call, *row, kSingleSvcId);
  } else if (const auto* refused = std::get_if<Refused>(&outcome)) {
    SettleRefused(call, std::move(row), *refused);
  } else {
    const std::string text = StrCat(call.routine, "线程[", worker.index, "]调用[", *service, "]", kUnreadableReply);
    worker.task.Report(StatusKind::kError, text);
    log.WriteErrorLog(call.routine, text, ",发送串{", request, "],返回串[", call.result.reply, "]");
    // The order may or may not exist, so the row is not retried. SendRequest left its status at
    // '7', and it is destroyed on return.
    worker.db.PutOnRecord(*row, kOutcomeUnknown);
  }
}

// Unlike the single call, the service is fixed, so there is no choice that can fail. The legs
// serve the entry log alone; what is sent is the request as given.
void CallCmmtftrService(Worker& worker, const std::string& request, Row row, const Legs& legs) {
  TaskLog& log = worker.log();
  OrderCall call{worker, SvcKind::kArbitrage, "[CallCmmtftrService]", "svc_cmmtftr_ent", request};
  log.WriteDetailLog(call.tag, "进入。[", *row, "][", legs.a, "][", legs.b, "][PKG:", request, "]");
  const std::optional<Outcome> sent = call.Send(row, "l_batch_serial_no");
  if (!sent) return;
  const Outcome& outcome = *sent;
  if (call.result.answered()) {
    log.WriteNatureLog(call.routine, "线程[", worker.index, "]调用服务成功，耗时(", TicksSince(call.start), ")[PKG",
                       request, "][sReceiveStr:", call.result.reply, "]");
    call.LogTimes(*row, "");
  }

  if (const auto* placed = std::get_if<Placed>(&outcome)) {
    WriteBackCombination(call, *row, *placed);
    CountSuccess(call, *row, kArbitrageSvcId);
  } else if (const auto* refused = std::get_if<Refused>(&outcome)) {
    SettleRefused(call, std::move(row), *refused);
  } else {
    const std::string text = StrCat(call.tag, "[", call.service, "]", kUnreadableReply);
    worker.task.Report(StatusKind::kError, text);
    log.WriteErrorLog(text, ",发送串{", request, "],返回串[", call.result.reply, "][aEntrustData:", *row, "]");
    // As in the single call, an unknown outcome ends here without a retry, because the combination
    // may already be placed.
    worker.db.PutOnRecord(*row, kOutcomeUnknown);
  }
}

}  // namespace reentrust
