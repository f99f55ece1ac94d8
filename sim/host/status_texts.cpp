#include "status_texts.h"

#include "console.h"
#include "support/text.h"

namespace reentrust::sim {

std::intptr_t StatusTexts::Take(const THostStatusBlock& status) noexcept {
  try {
    const auto line = [&] { return LineOf(StrCat("status ", status.Kind, ' ', status.Text)); };
    if (status.RecordNo == 0) return output_.AwaitWritten(output_.Add(line())) ? 0 : HOST_STATUS_PENDING;
    // Held before it is queued, so that a failure in between cannot queue it twice.
    const auto held = held_.try_emplace({status.HostRecord, status.RecordNo}, 0).first;
    if (held->second == 0) held->second = output_.Add(line(), true);
    if (!output_.AwaitWritten(held->second)) return HOST_STATUS_PENDING;
    held_.erase(held);
    return 0;
  } catch (const std::bad_alloc&) {
    NoteMemoryRanOut();
  } catch (...) {
  }
  return HOST_STATUS_PENDING;  // the task sends a line of the record again
}

}  // namespace reentrust::sim
