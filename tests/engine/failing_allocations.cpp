/*
 * Replaces the global operator new and delete, so that a test can make allocations fail on the
 * threads it picks. Each form of new here asks Fails() before it goes to the C heap, and throws
 * std::bad_alloc on a yes. A count armed by FailNextAllocations belongs to its thread and goes
 * before the state that FailingAllocations objects set.
 */
#include "tests/engine/failing_allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace reentrust::test {
namespace {

std::atomic<int> failing_elsewhere = 0;  // the number of objects that make other threads fail
thread_local bool failing_here = false;
thread_local bool exempt = false;  // the thread of an object that makes the others fail
thread_local int failures_due = 0;
thread_local int successes_first = 0;  // before those that are due

// With FailNextAllocations(1, 2), two calls count successes_first down and return false, the third
// returns true, and the fourth falls through to the flags.
bool Fails() {
  if (failures_due > 0) {
    if (successes_first > 0) return successes_first-- < 0;
    return failures_due-- > 0;
  }
  return failing_here || (failing_elsewhere > 0 && !exempt);
}

void* Allocate(std::size_t size) {
  if (Fails()) throw std::bad_alloc();
  // malloc may return null for size 0, which operator new must not do.
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  if (Fails()) throw std::bad_alloc();
  const auto align = static_cast<std::size_t>(alignment);
  // aligned_alloc takes a multiple of the alignment: 20 bytes at 16 become 35 / 16 * 16 = 32.
  if (void* block = std::aligned_alloc(align, (size + align - 1) / align * align)) return block;
  throw std::bad_alloc();
}

}  // namespace

void FailNextAllocations(int count, int after) {
  failures_due = count;
  successes_first = after;
}

FailingAllocations::FailingAllocations(Where where) {
  if (where == Where::kThisThread) {
    failing_here = true;
  } else {
    exempt = true;
    ++failing_elsewhere;
  }
}

// Must run on the constructing thread, whose thread-local flags tell which kind of object this is.
FailingAllocations::~FailingAllocations() {
  if (failing_here) {
    failing_here = false;
  } else {
    --failing_elsewhere;
    exempt = false;
  }
}

}  // namespace reentrust::test

using reentrust::test::Allocate;
using reentrust::test::AllocateAligned;

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
