// Threads that say which they were when they cannot be made.
#pragma once

#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

namespace reentrust {

// Makes a thread of `Thread`'s kind from `arguments`. When the system cannot make it, throws std::system_error whose
// text begins with `failure`, which names the thread, and goes on with the system's reason.
template <typename Thread = std::thread, typename... Arguments>
Thread MakeNamedThread(std::string_view failure, Arguments&&... arguments) {
  try {
    return Thread(std::forward<Arguments>(arguments)...);
  } catch (const std::system_error& error) {
    throw std::system_error(error.code(), std::string(failure));
  }
}

}  // namespace reentrust
