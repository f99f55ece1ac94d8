// How much a replacement order is for.
#pragma once

#include <optional>
#include <string>

#include "engine/model/entrust_data.h"
#include "engine/model/reference_data.h"
#include "engine/state/task_log.h"

namespace reentrust {

struct UnitAmount {
  double amount = 0;
  std::optional<std::string> too_small;  // why nothing is to be entered
};

// The amount that the row asks for, brought down to a multiple of the security's trading unit. When a reference row is
// missing, that is logged and the amount stays as asked.
UnitAmount GetEntrustUnitAmount(const TEntrustData& row, const ReferenceData& reference, TaskLog& log);

// Whether x exceeds y by more than a rounding error.
bool AmountGreater(double x, double y);

}  // namespace reentrust
