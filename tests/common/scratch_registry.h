#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace reentrust::test {

// An empty registry that this process has in place of the user's own while this object exists.
class ScratchRegistry {
 public:
  ScratchRegistry();
  ~ScratchRegistry();

  // `key` is written "A\B".
  void Set(const std::string& key, const std::string& name, std::string_view text);

 private:
  struct Place;
  std::unique_ptr<Place> place_;
};

}  // namespace reentrust::test
