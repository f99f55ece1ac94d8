#pragma once

#include <utility>

#include "platform/process.h"

namespace reentrust {

// Holds an object of static storage that owns threads or waits for them. When the library that holds it unloads from
// a living process, the object is destroyed as any other. At the process's end it is left as it is: its threads may
// have been ended in the middle of their work, and the system takes back all that the process had.
template <typename Object>
class LeftAtProcessEnd {
 public:
  template <typename... Arguments>
  constexpr explicit LeftAtProcessEnd(Arguments&&... arguments) : object_(std::forward<Arguments>(arguments)...) {}

  ~LeftAtProcessEnd() {
    if (!platform::ProcessEnding()) object_.~Object();
  }

  LeftAtProcessEnd(const LeftAtProcessEnd&) = delete;
  LeftAtProcessEnd& operator=(const LeftAtProcessEnd&) = delete;

  Object& operator*() { return object_; }
  Object* operator->() { return &object_; }

 private:
  union {
    Object object_;
  };
};

}  // namespace reentrust
