#include "status_texts.h"

#include "console.h"
#include "support/text.h"

namespace reentrust::sim {

std::intptr_t StatusTexts::Take(const THostStatusBlock& status) noexcept {
  try {
    LetGo(status.HostRecord, status.RecordsInFile);
    const auto line = [&] { return LineOf(StrCat("status ", status.Kind, ' ', status.Text)); };
    if (status.RecordNo == 0) return output_.AwaitWritten(output_.Add(line())) ? 0 : HOST_STATUS_PENDING;
    if (status.RecordNo <= in_file_[status.HostRecord]) return 0;  // on record already
    // Held before it is queued, so that a failure in between cannot queue it twice.
    const auto held = held_.try_emplace({status.HostRecord, status.RecordNo}, 0).first;
    if (held->second == 0) held->second = output_.Add(line(), status.RecordNo);
    if (!output_.AwaitWritten(held->second)) return HOST_STATUS_PENDING;
    held_.erase(held);
    return 0;
  } catch (const std::bad_alloc&) {
    NoteMemoryRanOut();
  } catch (...) {
  }
  return HOST_STATUS_PENDING;  // the task sends a line of the record again
}

void StatusTexts::LetGo(const TTaskHostRecord* task, std::uint32_t in_file) {
  std::uint32_t& known = in_file_[task];
  if (in_file <= known) return;
  known = in_file;
  const auto first = held_.lower_bound({task, 0});
  const auto last = held_.upper_bound({task, in_file});
  for (auto held = first; held != last; ++held)
    if (held->second > 0) output_.LetGo(held->second);
  held_.erase(first, last);
}

}  // namespace reentrust::sim
