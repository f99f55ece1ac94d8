#pragma once

#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <system_error>
#include <utility>

namespace reentrust::platform {

// Passes on the result of a system call, or throws what errno says.
template <typename Result>
Result Checked(Result result, const char* call) {
  if (result < 0) throw std::system_error(errno, std::generic_category(), call);
  return result;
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

  void WriteAll(std::string_view bytes) const {
    while (!bytes.empty()) bytes.remove_prefix(Checked(write(value_, bytes.data(), bytes.size()), "write"));
  }

 private:
  int value_;
};

}  // namespace reentrust::platform
