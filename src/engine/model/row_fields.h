// The fields of a row as a table, which the loaders and the log text walk.
#pragma once

#include <span>
#include <string_view>
#include <variant>

#include "engine/model/entrust_data.h"

namespace reentrust {

// The statements that fill rows, as bits.
inline constexpr unsigned kOrderQuery = 1;
inline constexpr unsigned kCombinationQuery = 2;
inline constexpr unsigned kLegQuery = 4;

struct RowField {
  std::string_view name;
  std::variant<std::int32_t TEntrustData::*, platform::Tick TEntrustData::*, double TEntrustData::*,
               std::string TEntrustData::*>
      member;
  unsigned queries;  // those that fill it from a column
  std::string_view column = name;
  bool dumped = true;  // part of the log text
};

// In the order of declaration; all but `claimed`.
std::span<const RowField> RowFields();

}  // namespace reentrust
