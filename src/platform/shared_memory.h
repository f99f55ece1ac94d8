// Named shared memory, by which a host publishes texts to its modules. Any thread may call these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace reentrust::platform {

// A named block that only its owner can open. It lasts as long as this object, and never outlives the process.
class SharedBlock {
 public:
  // Throws std::system_error.
  SharedBlock(const std::string& name, std::string_view contents);
  ~SharedBlock();
  SharedBlock(const SharedBlock&) = delete;
  SharedBlock& operator=(const SharedBlock&) = delete;

 private:
  std::intptr_t handle_;
};

// The block's first `limit` bytes, or all of a shorter one; nothing when there is no such block. Throws
// std::system_error when the block exists and cannot be read.
std::optional<std::string> ReadSharedBlock(const std::string& name, std::size_t limit);

}  // namespace reentrust::platform
