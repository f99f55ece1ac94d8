#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/shared_memory.h"
#include "platform/window.h"
#include "reentrust/messages.h"

namespace reentrust::test {

// A host on the test's own thread, which notes what it is told. It is the module's application while it exists.
class FakeHost {
 public:
  explicit FakeHost(const std::string& connection_string = "");
  ~FakeHost();

  WindowHandle handle() const { return window_.handle(); }

  TTaskHostRecord record{};
  std::vector<std::string> statuses;                              // "KIND TEXT"
  std::vector<std::map<std::string, std::string>> user_messages;  // by column

  // Sees every message first, and may answer it.
  std::function<std::optional<std::intptr_t>(const platform::Message&)> intercept;

 private:
  std::intptr_t OnMessage(const platform::Message& message);

  platform::Window window_;
  platform::SharedBlock connection_string_;
  THostApplication application_{};
};

}  // namespace reentrust::test
