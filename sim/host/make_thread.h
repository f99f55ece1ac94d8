#pragma once

#include <string_view>
#include <thread>
#include <utility>

#include "support/named_thread.h"
#include "support/text.h"

namespace reentrust::sim {

// Makes a thread of the host's own, which `what` names by its work, as "writes standard output". Where the thread
// cannot be made, throws std::system_error that says which.
template <typename Thread = std::jthread, typename... Arguments>
Thread MakeThread(std::string_view what, Arguments&&... arguments) {
  return MakeNamedThread<Thread>(StrCat("cannot make the host's thread that ", what),
                                 std::forward<Arguments>(arguments)...);
}

}  // namespace reentrust::sim
