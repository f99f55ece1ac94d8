// Rows into requests. A packer leaves the requested price and price type in the row, where logs and retries see them.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/model/entrust_data.h"
#include "engine/model/reference_data.h"
#include "engine/state/task_log.h"
#include "support/tag_packet.h"

namespace reentrust {

struct PackContext {
  const ReferenceData& reference;
  std::string_view sys70013;
  std::string_view sys70002;
  TaskLog& log;
};

// Why a row will never be sent.
struct Rejection {
  std::int32_t code;  // kBelowUnit, or kCannotBeSent for a value that would break the request
  std::string reason;
};

using Packed = std::variant<TqvPackage, Rejection>;

// These throw for an amount that does not fit the request.
Packed PackSingleSvc(TEntrustData& row, const PackContext& context);
Packed PackCmmtftrSvc(TEntrustData& row, Legs& legs, const PackContext& context);

struct PackedBasket {
  // The rows that were not rejected, in their order.
  TqvPackage request;

  // The others, by their position in the list.
  std::vector<std::pair<std::size_t, Rejection>> rejected;
};

PackedBasket PackBasketSvc(const Rows& rows, const PackContext& context);

inline void ApplyPriceOverrides(TEntrustData& row) {
  row.en_entrust_price = row.en_re_entrust_price;
  row.c_price_type = row.c_re_price_type;
}

}  // namespace reentrust
