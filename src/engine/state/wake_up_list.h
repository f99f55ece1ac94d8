#pragma once

#include <cstdint>
#include <string>

#include "support/order_list.h"

namespace reentrust {

struct TEntrustMsgData {
  std::string sMarketNo;
};

// Tells the query threads that a cancellation was pushed. It holds one token at most, because one read answers every
// push since the last. Any thread may use it.
class WakeUpList {
 public:
  // False when a token is waiting already.
  bool Offer(std::int32_t entrust_serial_no, TEntrustMsgData token) {
    const auto lock = tokens_.Lock();
    return tokens_.Count() == 0 && tokens_.Add(entrust_serial_no, std::move(token));
  }

  // Returns how many there were.
  std::size_t TakeAll() {
    const auto lock = tokens_.Lock();
    return tokens_.Clear();
  }

 private:
  TOrderList<TEntrustMsgData> tokens_;
};

}  // namespace reentrust
