#pragma once

#include <exception>
#include <new>

#include "console.h"

namespace reentrust::sim {

// Runs one step of a thread of the host, and keeps what it throws from ending the thread: a want of memory is noted
// with a write that needs none, anything else is said on the error output. Returns whether the step ran to its end.
template <typename Step>
bool Guard(Step&& step) noexcept {
  try {
    step();
    return true;
  } catch (const std::bad_alloc&) {
    NoteMemoryRanOut();
  } catch (const std::exception& error) {
    PrintError(error.what());
  } catch (...) {
    PrintError("a step failed, and did not say why");
  }
  return false;
}

}  // namespace reentrust::sim
