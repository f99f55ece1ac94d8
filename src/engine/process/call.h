// The service calls. Each takes over claimed rows, sends their request once, and settles every row by the reply: a
// placed order is written back, a refused one goes to the retry rule, and one of unknown outcome stays '7' in the table
// and is named in the error log.
#pragma once

#include <span>

#include "engine/process/worker.h"
#include "engine/rules/reply.h"

namespace reentrust {

void CallSingleService(Worker& worker, const std::string& request, Row row);
void CallCmmtftrService(Worker& worker, const std::string& request, Row row, const Legs& legs);
void CallBasketService(Worker& worker, const std::string& request, Rows rows, DealKind kind);

// What became of a request: the service's result, or why it never left.
struct Sending {
  std::optional<CallResult> result;
  std::string unsent;  // told to the host and logged already
};

// The one place where a request leaves. It throws, and sends nothing, unless every row is claimed. A row whose record
// has a line first has the line that says that it is sent on record, in the error log or with the host; a stop that
// comes meanwhile sends nothing. What fails before the request reaches the service-call library sends nothing either:
// the rows are then as they were, and go to the retry rule as rows that were not sent.
Sending SendRequest(Worker& worker, const std::string& service, const std::string& request, std::span<const Row> rows);

// Tells the watch what a reply says of a row as soon as it is read, so that a placed order's number reaches the record
// even if the thread never comes back. A placed order's status and number go into the row, and so does the number that
// a reply of unknown outcome gave. A row of unknown outcome, or placed without a number, is for the caller to put on
// record.
void HoldOutcome(const Worker& worker, TEntrustData& row, const Outcome& outcome);

// The codes that the host hears of as a hint rather than as a failure.
inline bool IsHint(std::optional<std::int32_t> code) { return code == kRiskControl || code == kInsufficientAmount; }

inline constexpr std::string_view kUnreadableReply = "服务返回串有误，没有ErrCode或ErrMsg字段";
inline constexpr std::string_view kOutcomeUnknown = "服务返回串无法解析，委托结果未知";
inline constexpr std::string_view kPlacedWithoutNumber = "委托已下达，但未返回委托序号";

// Tells the host of an error, and logs it with the reply that it concerns.
void ReportWithReply(const Worker& worker, std::string_view text, std::string_view reply);

// What the host is told of a failed call.
std::string FailedCallText(const Worker& worker, std::string_view service, const Refused& refused);

}  // namespace reentrust
