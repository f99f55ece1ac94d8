#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "output.h"
#include "reentrust/messages.h"

namespace reentrust::sim {

// What the host does with the task's status texts. One counts as with the host only once the output has written it;
// until then the output keeps it, and the task hears so. A line of the record that the task's error log has since
// taken, as a later text from the same task says, is on record there: the host lets go of it. For the window thread.
class StatusTexts {
 public:
  explicit StatusTexts(Output& output) : output_(output) {}

  // The answer to WM_HOST_STATUS: 0 when the text is written, else HOST_STATUS_PENDING. A line of the record that comes
  // again is not kept twice; once written, or in the error log, it is answered 0 without being written again.
  std::intptr_t Take(const THostStatusBlock& status) noexcept;

 private:
  using RecordKey = std::pair<const TTaskHostRecord*, std::uint32_t>;

  // Every line of the task's record up to `in_file` is in its error log.
  void LetGo(const TTaskHostRecord* task, std::uint32_t in_file);

  Output& output_;
  std::map<RecordKey, std::uint64_t> held_;  // the output's number of a line of the record, or 0 before it has one
  std::map<const TTaskHostRecord*, std::uint32_t> in_file_;  // the most that a task has said is in its error log
};

}  // namespace reentrust::sim
