#include <utility>

#include "engine/process/call.h"
#include "engine/process/retry.h"
#include "engine/sql/failures.h"
#include "engine/sql/write_back.h"

namespace reentrust {
namespace {

using platform::TicksSince;

// A basket whose call has returned, on its way to having every row settled.
class BasketSettlement {
 public:
  BasketSettlement(Worker& worker, const std::string& service, const std::string& request, const CallResult& result,
                   Rows rows)
      : worker_(worker),
        log_(worker.log()),
        tag_(StrCat("[CallBasketService][aThreadIndex:", worker.index, "]")),
        unpack_tag_(StrCat("[UnPackBasketSvc][aThreadIndex:", worker.index, "]")),
        service_(service),
        request_(request),
        result_(result),
        reply_(result, rows.size(), worker.library),
        rows_(std::move(rows)) {}

  void Run(platform::Tick start) {
    HoldOutcomes();
    if (const auto* refused = std::get_if<Refused>(&reply_.overall())) {
      SetListErrorMsg(rows_, refused->reason);
      if (result_.answered()) {
        SettleRefusedRequest(*refused);
      } else {
        SettleFailedCall(*refused);
      }
    } else if (std::holds_alternative<Placed>(reply_.overall())) {
      SettleAccepted(start);
    } else {
      SettleUnreadable();
    }
  }

 private:
  // Every outcome is with the watch before anything that may wait: a text for the host, a message to a user, a write.
  void HoldOutcomes() {
    for (std::size_t i = 0; i < rows_.size(); ++i) HoldOutcome(worker_, *rows_[i], reply_.OutcomeOf(i + 1));
  }

  void SettleAccepted(platform::Tick start) {
    UnPackBasketSvc();
    ReDealFailedBasketRows();
    if (reply_.total() > 0) WriteBack();
    log_.WriteNatureLog("线程[", worker_.index, "]调用服务耗时=", TicksSince(start));
    log_.WriteDetailLog(tag_, "处理结束,总条数= ", rows_.size(), "，成功条数=", counted_);
    Finish();
  }

  void SettleFailedCall(const Refused& refused) {
    log_.WriteErrorLog("[CallBasketService]", worker_.Name(), "调用服务[", service_, "]出错，服务返回：", result_.reply,
                       "，调用服务字符串：", request_);
    const std::string text = FailedCallText(worker_, service_, refused);
    UnPackBasketSvc();
    if (counted_ < reply_.total()) worker_.task.Report(StatusKind::kFailure, text);
    log_.WriteDetailLog(tag_, "UnPackBasketSvc处理结束");
    KeepPlacedAndRetry(text);
  }

  void SettleRefusedRequest(const Refused& refused) {
    const std::string text =
        StrCat(tag_, "[", service_, "]服务处理有误，iErrCode=", *refused.code, ",sErrMsg=", refused.reason);
    worker_.task.Report(StatusKind::kFailure, text);
    log_.WriteErrorLog(text, ",发送串{", request_, "],返回串[", result_.reply, "]");
    UnPackBasketSvc();
    KeepPlacedAndRetry(text);
  }

  // Of such a reply only the entries that prove their orders placed count.
  void SettleUnreadable() {
    const std::string text = StrCat(tag_, "[", service_, "]", kUnreadableReply);
    worker_.task.Report(StatusKind::kError, text);
    log_.WriteErrorLog(text, ",发送串{", request_, "],返回串[", result_.reply, "]");
    for (std::size_t i = 0; i < rows_.size(); ++i) TakeOutcome(rows_[i], i + 1);
    std::erase_if(rows_, [&](const Row& row) {
      if (row->c_reentrust_status == kDone) return false;
      log_.WriteErrorLog(tag_, kUnreadableReply, "，数据销毁[", *row, "]");
      worker_.db.PutOnRecord(*row, kOutcomeUnknown);
      return true;
    });
    KeepPlaced();
  }

  // A request that failed as a whole may still have placed some of its orders.
  void KeepPlacedAndRetry(std::string_view text) {
    KeepPlaced();
    ReDealEntrustData(worker_, std::move(refused_), text, SvcKind::kBasket);
  }

  void KeepPlaced() const {
    if (rows_.empty()) return;
    WriteBack();
    Finish();
  }

  void ReDealFailedBasketRows() {
    for (Row& row : refused_) ReDealEntrustData(worker_, std::move(row), message_, SvcKind::kBasket);
  }

  // Gives each row its outcome, and moves the refused ones out of rows_. An error leaves open only the rows that it
  // kept from having one.
  void UnPackBasketSvc() {
    log_.WriteDetailLog(unpack_tag_, "进入。");
    std::optional<std::string> error = reply_.error();
    try {
      const bool has_entries = CheckEntries();
      for (std::size_t i = 0; i < rows_.size(); ++i) {
        const TEntrustData& row = *rows_[i];
        TakeOutcome(rows_[i], i + 1);
        if (has_entries) LogRow(row);
      }
    } catch (const std::exception& thrown) {
      error = thrown.what();
    }
    if (error) {
      message_ = StrCat(unpack_tag_, "处理出错：", *error);
      log_.WriteErrorLog(message_, ",[", result_.reply, "]");
    }
    std::erase(rows_, nullptr);
    for (const Row& row : rows_) {
      if (row->c_reentrust_status == kDone) continue;
      worker_.db.PutOnRecord(*row, error ? kOutcomeUnknown : "服务返回串中没有该委托，委托结果未知");
    }
    if (!unnumbered_.empty()) {
      ReportWithReply(worker_, StrCat(unpack_tag_, "[", service_, "]服务返回串有误，委托序号无效,无法反填到撤补表。"),
                      result_.reply);
    }
    for (const Row& row : unnumbered_) worker_.db.PutOnRecord(*row, kPlacedWithoutNumber);
    log_.WriteDetailLog(unpack_tag_, "处理完成。");
  }

  // A placed order without its number leaves rows_ too, so that no write-back takes it for one that was not placed.
  void TakeOutcome(Row& row, std::size_t position) {
    const Outcome outcome = reply_.OutcomeOf(position);
    const TMltEntrReturnData* entry = reply_.entries().Find(static_cast<std::int64_t>(position));
    if (const auto* placed = std::get_if<Placed>(&outcome)) {
      if (!placed->serial_no) unnumbered_.push_back(std::move(row));
    } else if (std::holds_alternative<Refused>(outcome)) {
      refused_.push_back(std::move(row));
      if (entry && entry->iErrorCode != 0) NoteRefusal(*refused_.back(), *entry);
    }
    if (entry && (entry->iErrorCode == 0 || IsHint(entry->iErrorCode))) ++counted_;
  }

  // Reports what is wrong with the reply's list of entries. False when it has none.
  bool CheckEntries() const {
    const auto report = [&](std::string_view problem, std::string_view reply) {
      ReportWithReply(worker_, StrCat(unpack_tag_, "[", service_, "]服务返回串有误，", problem), reply);
    };
    if (!reply_.total()) {
      report("没有EntrustCount字段,无法循环解析返回串。", result_.reply);
      return false;
    }
    log_.WriteDetailLog(unpack_tag_, "，iTotalEntrustCount, =", *reply_.total());
    if (reply_.total() < 1) {
      report(StrCat("iTotalEntrustCount=[", *reply_.total(), "]"), result_.reply);
      return false;
    }
    std::string_view reply = result_.reply;  // logged once, not for each of up to a thousand entries
    for (const std::int32_t number : reply_.missing()) {
      report(StrCat("没有EntrustMsg", number, "字段,无法循环解析返回串。"), std::exchange(reply, "..."));
    }
    for (const auto& [position, entry] : reply_.entries()) {
      log_.WriteDetailLog(unpack_tag_, "[sEntrustMsg:", entry.line, "]");
    }
    log_.WriteDetailLog(unpack_tag_, "，aReturnDataList.count=", reply_.entries().Count());
    return true;
  }

  void NoteRefusal(TEntrustData& row, const TMltEntrReturnData& entry) const {
    const std::int32_t code = entry.iErrorCode;
    row.l_error_code = code;
    row.vc_error_msg = row.vc_mc_error_msg = entry.sErrorMsg;
    row.c_reentrust_status = kGivenUp;  // in memory only: the retry rule decides what the table gets
    const char* cause = code == kRiskControl ? "触犯风控" : code == kInsufficientAmount ? "可用不足" : "服务处理失败";
    log_.WriteErrorLog(unpack_tag_, ",", cause, "，", row);
    worker_.task.Report(IsHint(code) ? StatusKind::kHint : StatusKind::kFailure, unpack_tag_,
                        ",服务处理失败，原委托序号", IsHint(code) ? "=" : "为", row.l_re_cancel_serial_no,
                        "，错误编号：", code, "，错误信息：", entry.sErrorMsg);
  }

  void LogRow(const TEntrustData& row) const {
    log_.WriteDetailLog(unpack_tag_, "反填委托序号或错误信息[aEntrustData:", row, "]");
    log_.WriteNatureLog("线程[", worker_.index, "]撤补序号", row.l_reentrust_serial_no,
                        ",撤成时间=", row.l_wthdrw_rvk_time, ";转换机处理耗时=", TicksSince(row.l_query_time));
  }

  void WriteBack() const {
    if (BackFillEntrust2Reentrust(worker_.db, rows_)) return;
    ReportWithReply(worker_, StrCat(tag_, "[", service_, "]调用成功，反填新下达委托序号到撤补表失败。"), result_.reply);
  }

  void Finish() const {
    auto placed = static_cast<std::int32_t>(unnumbered_.size());
    for (const Row& row : rows_) {
      log_.WriteDetailLog(tag_, "调用服务成功，销毁内存数据：[", *row, "]");
      if (row->c_reentrust_status == kDone) ++placed;
    }
    log_.WriteDetailLog(tag_, "发送消息，iSvcId:1;iSuccessCount:", placed);
    worker_.task.Count({.iSvcId = kBasketSvcId, .iSuccessCount = placed});
  }

  Worker& worker_;
  TaskLog& log_;
  const std::string tag_;
  const std::string unpack_tag_;
  const std::string& service_;
  const std::string& request_;
  const CallResult& result_;
  const BasketReply reply_;
  std::string message_ = reply_.message();  // for the refused rows of an accepted request
  Rows rows_;
  Rows refused_;
  Rows unnumbered_;           // placed, but the reply gave no number that would find the order
  std::int32_t counted_ = 0;  // entries that need no general failure text: placed, or refused with a hint
};

}  // namespace

void CallBasketService(Worker& worker, const std::string& request, Rows rows, DealKind kind) {
  worker.log().WriteDetailLog("[CallBasketService][aThreadIndex:", worker.index, "][[PKG:", request,
                              "][Count:", rows.size(), "]");
  const platform::Tick start = platform::TickCount();
  const std::string service = GetBasketSvcName(kind);
  const Sending sending = SendRequest(worker, service, request, rows);
  if (!sending.result) {
    SetListErrorMsg(rows, sending.unsent);
    return ReDealEntrustData(worker, std::move(rows), sending.unsent, SvcKind::kBasket);
  }
  const CallResult& result = *sending.result;
  if (result.answered()) {
    worker.log().WriteNatureLog("[CallBasketService]线程[", worker.index, "]调用服务成功，耗时(", TicksSince(start),
                                "),数据条数[", rows.size(), "][PKG", request, "][sReceiveStr:", result.reply, "]");
  }
  BasketSettlement(worker, service, request, result, std::move(rows)).Run(start);
}

}  // namespace reentrust
