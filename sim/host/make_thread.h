#pragma once

#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "support/text.h"

namespace reentrust::sim {

// Makes a thread of the host's own, which `what` names by its work, as "writes standard output". Where the thread
// cannot be made, throws std::system_error that says which.
template <typename Thread = std::jthread, typename... Arguments>
Thread MakeThread(std::string_view what, Arguments&&... arguments) {
  try {
    return Thread(std::forward<Arguments>(arguments)...);
  } catch (const std::system_error& error) {
    throw std::system_error(error.code(), StrCat("cannot make the host's thread that ", what));
  }
}

}  // namespace reentrust::sim
