#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "output.h"
#include "reentrust/messages.h"

namespace reentrust::sim {

// What the host does with the task's status texts. One counts as with the host only once the output has written it;
// until then the output keeps it, and the task hears so. For the window thread.
class StatusTexts {
 public:
  explicit StatusTexts(Output& output) : output_(output) {}

  // The answer to WM_HOST_STATUS: 0 when the text is written, else HOST_STATUS_PENDING. A line of the record that comes
  // again is not kept twice, and once written it is answered 0 without being written again.
  std::intptr_t Take(const THostStatusBlock& status) noexcept;

 private:
  using RecordKey = std::pair<const TTaskHostRecord*, std::uint32_t>;

  Output& output_;
  std::map<RecordKey, std::uint64_t> held_;  // the output's number of a line of the record, or 0 before it has one
};

}  // namespace reentrust::sim
