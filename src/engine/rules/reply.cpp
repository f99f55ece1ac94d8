#include "engine/rules/reply.h"

#include <algorithm>
#include <map>

#include "support/tag_packet.h"
#include "support/text_out.h"

namespace reentrust {
namespace {

Outcome ReadStatus(const CallResult& call, const TqvPackage& reply) {
  const std::optional<std::int32_t> code = reply.GetIntValue("ErrCode");
  const std::optional<std::string_view> message = reply.GetValue("ErrMsg");
  if (!code || !message) return call.answered() ? Outcome(Unknown{}) : Refused{std::nullopt, call.reply};
  if (call.answered() && code == 0) return Placed{};
  return Refused{code, std::string(*message)};
}

// The lines of the items "EntrustMsg0" up to the count, by their number.
std::map<std::int32_t, const std::string*> EntryLines(const TqvPackage& reply, std::int32_t total) {
  constexpr std::string_view kPrefix = "EntrustMsg";
  std::map<std::int32_t, const std::string*> lines;
  for (const auto& [name, value] : reply.items()) {
    if (!name.starts_with(kPrefix)) continue;
    const std::int32_t number = ParseInt32(name.substr(kPrefix.size())).value_or(-1);
    if (number >= 0 && number < total && name == StrCat(kPrefix, number)) lines.emplace(number, &value);
  }
  return lines;
}

std::optional<TMltEntrReturnData> ReadEntry(const std::string& line, const ServiceLibrary& library) {
  const auto text = [&](std::int32_t column) {
    std::string value;
    TextOut out = TextInto(value);
    library.qvGetCol(line.c_str(), column, '|', &out);
    return value;
  };
  // StrToIntNE cannot say that a text is no number, and the 0 that it may give instead would mean "placed".
  const auto integer = [&](std::int32_t column) -> std::optional<std::int32_t> {
    const std::string digits(Trim(text(column)));
    return ParseInt32(digits) ? std::optional(library.StrToIntNE(digits.c_str())) : std::nullopt;
  };
  const std::optional<std::int32_t> code = integer(6);
  const std::optional<std::int32_t> position = integer(8);
  if (!code || !position) return std::nullopt;
  return TMltEntrReturnData{line, integer(3).value_or(0), *code, text(7), *position};
}

bool ProvesPlaced(const TMltEntrReturnData& entry) { return entry.iErrorCode == 0 && entry.iNewEntrustSerialNo > 0; }

}  // namespace

Outcome ReadOrderReply(const CallResult& call, std::string_view serial_item) {
  const TqvPackage reply(call.reply);
  const std::optional<std::int32_t> serial_no = reply.GetIntValue(serial_item);
  if (!call.answered() && reply.GetIntValue("ErrCode") == 0 && serial_no > 0) return Placed{serial_no};
  const Outcome status = ReadStatus(call, reply);
  return std::holds_alternative<Placed>(status) ? Placed{serial_no} : status;
}

BasketReply::BasketReply(const CallResult& call, std::size_t basket_size, const ServiceLibrary& library) {
  const TqvPackage reply(call.reply);
  overall_ = ReadStatus(call, reply);
  message_ = reply.GetValue("ErrMsg").value_or("");
  total_ = reply.GetIntValue("EntrustCount");
  const auto lines = EntryLines(reply, total_.value_or(0));
  for (std::int32_t number = 0; number < total_ && std::cmp_less(number, basket_size); ++number) {
    if (!lines.contains(number)) missing_.push_back(number);
  }
  for (const auto& [number, line] : lines) {
    try {
      if (auto entry = ReadEntry(*line, library)) Keep(std::move(*entry));
    } catch (const std::exception& error) {
      error_ = error.what();
    }
  }
}

// A "|" in a refusal's text shifts its columns, and so can put it at the position of another order.
void BasketReply::Keep(TMltEntrReturnData entry) {
  const std::int32_t position = entry.iRowNo;
  const TMltEntrReturnData* earlier = entries_.Find(position);
  if (earlier && !ProvesPlaced(*earlier) && ProvesPlaced(entry)) entries_.Delete(position);
  entries_.Add(position, std::move(entry));
}

Outcome BasketReply::OutcomeOf(std::size_t position) const {
  if (std::holds_alternative<Unknown>(overall_)) return Unknown{};
  const bool accepted = std::holds_alternative<Placed>(overall_);
  const TMltEntrReturnData* entry = entries_.Find(static_cast<std::int64_t>(position));
  if (entry && ProvesPlaced(*entry)) return Placed{entry->iNewEntrustSerialNo};
  if (error_) return Unknown{};  // the entry that could not be read may have placed it
  if (!entry) return accepted ? Unknown{} : overall_;
  if (entry->iErrorCode != 0) return Refused{entry->iErrorCode, entry->sErrorMsg};
  return accepted ? Placed{entry->iNewEntrustSerialNo} : overall_;
}

}  // namespace reentrust
