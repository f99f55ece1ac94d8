// The threads that the module makes for itself, rather than those that the host lends it.
#pragma once

#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "support/text.h"

namespace reentrust {

// Starts `function` on a thread of its own. When the system cannot make the thread, the std::system_error says which
// thread it was: `name`.
template <typename Function>
std::thread StartOwnThread(std::string_view name, Function&& function) {
  try {
    return std::thread(std::forward<Function>(function));
  } catch (const std::system_error& error) {
    throw std::system_error(error.code(), StrCat(name, "无法创建"));
  }
}

}  // namespace reentrust
