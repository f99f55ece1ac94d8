// The process's standard output and error, written raw: no buffer of this program's lies between a write and the
// stream. Any thread may call this.
#pragma once

#include <cstddef>
#include <string_view>
#include <system_error>

namespace reentrust::platform {

enum class StandardStream { kOutput, kError };

struct WriteOutcome {
  std::size_t written = 0;  // bytes from the start of those given
  std::error_code error;    // set when nothing was written
};

// Writes some of the bytes, at least one unless it fails, and blocks for as long as the stream does. Allocates nothing,
// so that it can say that memory ran out.
WriteOutcome WriteSome(StandardStream stream, std::string_view bytes) noexcept;

}  // namespace reentrust::platform
