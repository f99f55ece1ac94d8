#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace reentrust::sim {

// Carries out the lines of standard input, on a thread of its own, for as long as this object lives. "push" and "drop"
// go to the stand-in message centre; the other commands are the owner's. A bad line is reported and skipped. Input
// that cannot be read counts as its end. The constructor throws std::system_error when the thread cannot be made.
class CommandReader {
 public:
  using Commands = std::map<std::string, std::function<void()>, std::less<>>;

  explicit CommandReader(Commands commands);
  ~CommandReader();

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace reentrust::sim
