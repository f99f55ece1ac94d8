/*
 * Turns service replies into an Outcome for each order: Placed, Refused or Unknown. A single order
 * is read straight from the reply's items, while BasketReply first collects the numbered lines by
 * row position and then answers OutcomeOf for one position at a time. Proof that an order exists,
 * meaning code 0 together with a serial number, outranks every other sign. Doubt ends in Unknown
 * and not in Refused, so that an order which may exist is not taken for a failed one.
 */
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
  // A reply without a code or a message proves nothing if the call was answered. If it was not,
  // the raw reply text serves as the reason for the refusal.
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
    // Rebuilding the name rejects other spellings of a number: "EntrustMsg01" parses as 1 but is
    // not "EntrustMsg1". The stored pointers lead into the reply, which must outlive the map.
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
  // Without a code or a position the line cannot be tied to an order's result, so it is skipped.
  // An unreadable column 3 merely becomes 0.
  if (!code || !position) return std::nullopt;
  return TMltEntrReturnData{line, integer(3).value_or(0), *code, text(7), *position};
}

// Whatever else the reply says, the order exists.
bool ProvesPlaced(std::optional<std::int32_t> code, const std::optional<SerialNo>& serial_no) {
  return code == 0 && serial_no;
}

std::optional<SerialNo> SerialNoOf(const TMltEntrReturnData& entry) { return SerialNo::Of(entry.iNewEntrustSerialNo); }

bool ProvesPlaced(const TMltEntrReturnData& entry) { return ProvesPlaced(entry.iErrorCode, SerialNoOf(entry)); }

}  // namespace

Outcome ReadOrderReply(const CallResult& call, std::string_view serial_item) {
  const TqvPackage reply(call.reply);
  const std::optional<SerialNo> serial_no = SerialNo::Of(reply.GetIntValue(serial_item));
  // This goes before ReadStatus, which needs a message as well: code 0 with a serial number but no
  // ErrMsg is Placed here, where ReadStatus would not say so.
  if (ProvesPlaced(reply.GetIntValue("ErrCode"), serial_no)) return Placed{serial_no};
  const Outcome status = ReadStatus(call, reply);
  return std::holds_alternative<Unknown>(status) ? Unknown{serial_no} : status;
}

BasketReply::BasketReply(const CallResult& call, std::size_t basket_size, const ServiceLibrary& library) {
  const TqvPackage reply(call.reply);
  overall_ = ReadStatus(call, reply);
  message_ = reply.GetValue("ErrMsg").value_or("");
  total_ = reply.GetIntValue("EntrustCount");
  const auto lines = EntryLines(reply, total_.value_or(0));
  // An absent count compares as not greater than any number, so the loop does not run. The basket
  // size caps it when the reply claims more entries than were sent.
  for (std::int32_t number = 0; number < total_ && std::cmp_less(number, basket_size); ++number) {
    if (!lines.contains(number)) missing_.push_back(number);
  }
  for (const auto& [number, line] : lines) {
    try {
      if (auto entry = ReadEntry(*line, library)) Keep(std::move(*entry));
    } catch (const std::exception& error) {
      // One failing line does not stop the others, but the stored error makes OutcomeOf answer
      // Unknown for each position without proof of placement.
      error_ = error.what();
    }
  }
}

// A "|" in a refusal's text shifts its columns, and so can put it at the position of another order.
void BasketReply::Keep(TMltEntrReturnData entry) {
  const std::int32_t position = entry.iRowNo;
  const TMltEntrReturnData* earlier = entries_.Find(position);
  // The earlier entry is removed only when the new one proves a placed order and the earlier one
  // does not.
  if (earlier && !ProvesPlaced(*earlier) && ProvesPlaced(entry)) entries_.Delete(position);
  entries_.Add(position, std::move(entry));
}

Outcome BasketReply::OutcomeOf(std::size_t position) const {
  const TMltEntrReturnData* entry = entries_.Find(static_cast<std::int64_t>(position));
  const std::optional<SerialNo> serial_no = entry ? SerialNoOf(*entry) : std::nullopt;
  if (entry && ProvesPlaced(*entry)) return Placed{serial_no};
  if (error_ || std::holds_alternative<Unknown>(overall_)) return Unknown{serial_no};  // either may hide a placed order
  const bool accepted = std::holds_alternative<Placed>(overall_);
  // With no entry for the position, an accepted basket leaves the order's fate open, while a
  // refused basket refuses this order too.
  if (!entry) return accepted ? Unknown{} : overall_;
  if (entry->iErrorCode != 0) return Refused{entry->iErrorCode, entry->sErrorMsg};
  // The entry has code 0 but no serial number, so the overall status decides: Placed without a
  // number, or the basket's refusal.
  return accepted ? Placed{} : overall_;
}

}  // namespace reentrust
