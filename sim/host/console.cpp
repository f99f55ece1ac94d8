#include "console.h"

#include <algorithm>
#include <atomic>

#include "output_sync.h"
#include "support/text.h"

namespace reentrust::sim {
namespace {

platform::WriteOutcome WriteSomeOfError(std::string_view bytes) noexcept {
  return WriteSome(platform::StandardStream::kError, bytes);
}

// Never destroyed: a thread may be blocked in a write to it when the process ends. Until memory suffices to make it,
// each call throws std::bad_alloc.
Output& ErrorOutput() {
  static Output* const output = new Output("the error output", WriteSomeOfError, {});
  return *output;
}

// Takes the output's maker, since making it on first use wants memory as the line does.
bool Print(Output& (*output)(), std::string_view text) noexcept {
  try {
    Output& made = output();
    return made.AwaitWritten(made.Add(LineOf(text)));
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

bool PrintEvent(std::string_view text) noexcept { return Print(StandardOutput, text); }

bool PrintError(std::string_view text) noexcept {
  try {
    return Print(ErrorOutput, StrCat("reentrust-host: ", text));
  } catch (const std::bad_alloc&) {
    NoteMemoryRanOut();
    return false;
  }
}

// Where memory does not suffice to make the error output, the note is written raw: none of its threads writes then.
void NoteMemoryRanOut() noexcept {
  static std::atomic<bool> noted = false;
  if (noted.exchange(true)) return;
  try {
    ErrorOutput().NoteMemoryRanOut();
  } catch (const std::bad_alloc&) {
    WriteWhole(WriteSomeOfError, Output::kMemoryText);
  }
}

// The error output last, and whatever became of standard output, since it may hold why the host ends.
void FinishOutput() noexcept {
  try {
    if (const std::size_t lost = StandardOutput().Finish())
      PrintError(StrCat("standard output would not take the host's last texts, which are lost: ", lost));
  } catch (const std::bad_alloc&) {
    NoteMemoryRanOut();
  }
  try {
    ErrorOutput().Finish();
  } catch (const std::bad_alloc&) {
    // It was never made, so it holds nothing.
  }
}

}  // namespace reentrust::sim
