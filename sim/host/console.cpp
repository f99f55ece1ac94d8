#include "console.h"

#include <algorithm>

#include "output_sync.h"
#include "support/text.h"

namespace reentrust::sim {
namespace {

// Never destroyed: a thread may be blocked in a write to it when the process ends.
Output& ErrorOutput() {
  static Output* const output =
      new Output("the error output",
                 [](std::string_view bytes) { return WriteSome(platform::StandardStream::kError, bytes); }, {});
  return *output;
}

bool Print(Output& output, std::string_view text) noexcept {
  try {
    return output.AwaitWritten(output.Add(LineOf(text)));
  } catch (const std::bad_alloc&) {
    NoteMemoryRanOut();
  } catch (...) {
  }
  return false;
}

}  // namespace

void StartOutput() {
  ErrorOutput().Start();
  StandardOutput().Start();
}

std::string LineOf(std::string_view text) {
  std::string line = platform::GbkToUtf8(text);
  std::ranges::replace_if(
      line, [](unsigned char byte) { return byte < ' '; }, ' ');
  line += '\n';
  return line;
}

Output& StandardOutput() {
  static Output* const output = new Output(
      "standard output", [](std::string_view bytes) { return WriteSome(platform::StandardStream::kOutput, bytes); },
      [](std::string_view notice) { PrintError(notice); }, StandardOutputSync());
  return *output;
}

bool PrintEvent(std::string_view text) noexcept { return Print(StandardOutput(), text); }

bool PrintError(std::string_view text) noexcept {
  try {
    return Print(ErrorOutput(), StrCat("reentrust-host: ", text));
  } catch (const std::bad_alloc&) {
    NoteMemoryRanOut();
    return false;
  }
}

void NoteMemoryRanOut() noexcept { ErrorOutput().NoteMemoryRanOut(); }

void FinishOutput() noexcept {
  try {
    if (const std::size_t lost = StandardOutput().Finish())
      PrintError(StrCat("standard output would not take the host's last texts, which are lost: ", lost));
    ErrorOutput().Finish();
  } catch (const std::bad_alloc&) {
    NoteMemoryRanOut();
  }
}

}  // namespace reentrust::sim
