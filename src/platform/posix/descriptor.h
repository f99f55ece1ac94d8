#pragma once

#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/gbk.h"

namespace reentrust::platform {

// Passes on the result of a system call, or throws what errno says.
template <typename Result>
Result Checked(Result result, const char* call) {
  if (result < 0) throw std::system_error(SystemError(errno), call);
  return result;
}

// Writes every byte, going on where a short write stopped.
inline void WriteAll(int file, std::string_view bytes) {
  while (!bytes.empty()) bytes.remove_prefix(Checked(write(file, bytes.data(), bytes.size()), "write"));
}

// Owns a file descriptor.
class Descriptor {
 public:
  explicit Descriptor(int value) : value_(value) {}
  ~Descriptor() {
    if (value_ >= 0) close(value_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return value_; }
  int Release() { return std::exchange(value_, -1); }

  void WriteAll(std::string_view bytes) const { platform::WriteAll(value_, bytes); }

 private:
  int value_;
};

}  // namespace reentrust::platform
