#pragma once

#include <cstdint>

#include "engine/state/task_log.h"
#include "support/order_list.h"

namespace reentrust {

// The serial numbers of the rows that the task has read, so that a query does not queue a row again. It saves work; it
// is the claim in the table that keeps an order from being placed twice. Any thread may use it.
class SerialSet {
 public:
  explicit SerialSet(TaskLog& log) : log_(log) {}

  // False when it is there already.
  bool Add(std::int64_t serial_no);

  // Lets the next query read the row again, if it is still waiting then.
  void Remove4ReEntrustList(std::int32_t serial_no);

  // Once there are more than a million, keeps only the highest half million.
  void Prune();

  void Clear();

 private:
  TaskLog& log_;
  TOrderList<> serial_nos_;
};

}  // namespace reentrust
