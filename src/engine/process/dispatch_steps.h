// Steps that the dispatchers share.
#pragma once

#include "engine/process/retry.h"

namespace reentrust {

// The reason that the user is told.
inline constexpr std::string_view kClaimFailed = "更新撤补委托状态出错。";

// Tells the host that a packer threw, and returns the text.
inline std::string ReportPackError(const Worker& worker, const TEntrustData& row, std::string_view packer,
                                   const std::exception& error) {
  const std::string text = StrCat("原委托序号为", row.l_re_cancel_serial_no, "的数据打包出错：重新从数据库获取数据,",
                                  packer, "出错：", error.what());
  worker.task.Report(StatusKind::kFailure, text);
  return text;
}

// The request's text; or nothing, and the row is given up.
inline std::optional<std::string> RequestOrReject(Worker& worker, Row& row, const Packed& packed, SvcKind kind) {
  if (const auto* request = std::get_if<TqvPackage>(&packed)) return request->GetText();
  Reject(worker, std::move(row), std::get<Rejection>(packed), kind);
  return std::nullopt;
}

// A claim that raised an error is a failed attempt; a confirmation that did is none. One that changed nothing means
// that the row is not ours.
inline void SettleUnclaimed(Worker& worker, Row row, bool raised_error, std::string_view text, SvcKind kind) {
  if (!raised_error) return Release(worker, std::move(row));
  if (row->claimed) return RetryConfirmation(worker, std::move(row), kind);
  row->vc_mc_error_msg = kClaimFailed;
  ReDealEntrustData(worker, std::move(row), text, kind);
}

}  // namespace reentrust
