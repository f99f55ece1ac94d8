// What a service's reply says about an order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "middleware/service_call.h"
#include "support/order_list.h"

namespace reentrust {

// The number by which the trading system knows a new order. No number below 1 can find one.
class SerialNo {
 public:
  // None unless the number is above 0.
  static std::optional<SerialNo> Of(std::optional<std::int32_t> number) {
    return number > 0 ? std::optional(SerialNo(*number)) : std::nullopt;
  }

  std::int32_t value() const { return value_; }

 private:
  explicit SerialNo(std::int32_t value) : value_(value) {}

  std::int32_t value_;
};

// The order exists. It must never be sent again. Without its number nobody can find it, and the row is left claimed.
struct Placed {
  std::optional<SerialNo> serial_no;
};

// The order does not exist, and may be sent again.
struct Refused {
  std::optional<std::int32_t> code;  // none when a failed call gave plain text
  std::string reason;
};

// The order may exist. It must not be sent again, and nobody may be told that it failed.
struct Unknown {
  std::optional<SerialNo> serial_no;  // one that the reply gave, for whoever looks for the order
};

using Outcome = std::variant<Placed, Refused, Unknown>;

// The reply to a single or an arbitrage request; `serial_item` is the item that numbers the new order. Code 0 with a
// number above 0 proves the order placed, even when the call failed or the reply has no "ErrMsg".
Outcome ReadOrderReply(const CallResult& call, std::string_view serial_item);

// One order's line in a basket reply. The columns that the engine has no use for are not kept.
struct TMltEntrReturnData {
  std::string line;
  std::int32_t iNewEntrustSerialNo = 0;
  std::int32_t iErrorCode = 0;
  std::string sErrorMsg;
  std::int32_t iRowNo = 0;  // the order's position in the request, counted from 1
};

// The reply to a basket request. Reading it costs no more than the sizes of the basket and of the reply allow, whatever
// count it claims.
class BasketReply {
 public:
  // Of `library` only the two text functions are used.
  BasketReply(const CallResult& call, std::size_t basket_size, const ServiceLibrary& library);

  // Of the request as a whole. Placed means that the service accepted it, and the entries tell the rest.
  const Outcome& overall() const { return overall_; }

  // "ErrMsg".
  const std::string& message() const { return message_; }

  // "EntrustCount".
  std::optional<std::int32_t> total() const { return total_; }

  // The numbers of the entries that the count promises for this basket and the reply lacks.
  const std::vector<std::int32_t>& missing() const { return missing_; }

  // By position. An entry whose code or position is not an integer is none; of two for one position the first counts,
  // unless only the second proves its order placed.
  const TOrderList<TMltEntrReturnData>& entries() const { return entries_; }

  // What was thrown while an entry was read. Every order that no entry proves placed is then of unknown outcome.
  const std::optional<std::string>& error() const { return error_; }

  // Of the order at `position`, counted from 1. An entry with code 0 and a number above 0 proves it placed, whatever
  // the request as a whole came to.
  Outcome OutcomeOf(std::size_t position) const;

 private:
  void Keep(TMltEntrReturnData entry);

  Outcome overall_;
  std::string message_;
  std::optional<std::int32_t> total_;
  std::vector<std::int32_t> missing_;
  TOrderList<TMltEntrReturnData> entries_;
  std::optional<std::string> error_;
};

}  // namespace reentrust
