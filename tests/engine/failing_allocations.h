// Memory that runs out, for a while and where a test says, so that what the code does without it can be seen.
#pragma once

namespace reentrust::test {

// While this object lasts, every allocation through operator new on the chosen threads throws std::bad_alloc.
class FailingAllocations {
 public:
  enum class Where { kThisThread, kOtherThreads };

  explicit FailingAllocations(Where where);
  ~FailingAllocations();
  FailingAllocations(const FailingAllocations&) = delete;
  FailingAllocations& operator=(const FailingAllocations&) = delete;
};

// The next `count` allocations on the calling thread throw std::bad_alloc, wherever they are, once `after` of them have
// succeeded: for a handler that runs on after the point where a test arms it, or for each allocation of a step in turn.
void FailNextAllocations(int count, int after = 0);

}  // namespace reentrust::test
