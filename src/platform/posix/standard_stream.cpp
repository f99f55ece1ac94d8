#include "platform/standard_stream.h"

#include <unistd.h>

#include <cerrno>

#include "platform/gbk.h"

namespace reentrust::platform {

WriteOutcome WriteSome(StandardStream stream, std::string_view bytes) noexcept {
  const int descriptor = stream == StandardStream::kOutput ? STDOUT_FILENO : STDERR_FILENO;
  for (;;) {
    const ssize_t written = write(descriptor, bytes.data(), bytes.size());
    if (written >= 0) return {.written = static_cast<std::size_t>(written)};
    if (errno != EINTR) return {.error = SystemError(errno)};
  }
}

}  // namespace reentrust::platform
