// The host's output: GBK in, a line of UTF-8 out, in the order given. A thread of its own writes each output, so that
// none of the host's threads waits on it for long. Any thread may call these.
#pragma once

#include <string>
#include <string_view>

#include "output.h"

namespace reentrust::sim {

// Makes the threads that write the outputs; throws std::system_error when one cannot be made. Until then, and after
// that failure, a line is written by the thread that gives it.
void StartOutput();

// The text as one line: a text from a service or a database must not be able to start a line of its own.
std::string LineOf(std::string_view text);

Output& StandardOutput();

// Whether the line is written, within a short wait; if not, it is kept and written once it can be. Neither throws.
bool PrintEvent(std::string_view text) noexcept;
bool PrintError(std::string_view text) noexcept;

// Says once on the error output, with a write that allocates nothing, that memory ran out.
void NoteMemoryRanOut() noexcept;

// For the end of the process: writes what the outputs still take, without waiting for one that blocks, and says on
// the error output how many lines standard output could not take.
void FinishOutput() noexcept;

}  // namespace reentrust::sim
