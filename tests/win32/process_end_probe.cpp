// A library that holds an object of static storage with a thread of its own, as the module does.
#include <atomic>
#include <optional>

#include "support/left_at_process_end.h"
#include "support/periodic_thread.h"

namespace reentrust::test {
namespace {

class Ticker {
 public:
  Ticker(std::atomic<int>& cycles, std::atomic<bool>& destroyed)
      : destroyed_(destroyed), thread_(std::in_place, std::chrono::milliseconds(1), [&cycles] { ++cycles; }) {}

  ~Ticker() {
    thread_.reset();
    destroyed_ = true;
  }

  void Stop() { thread_.reset(); }

 private:
  std::atomic<bool>& destroyed_;
  std::optional<PeriodicThread> thread_;
};

LeftAtProcessEnd<std::optional<Ticker>> ticker;

}  // namespace
}  // namespace reentrust::test

// `cycles` counts the thread's runs, and `destroyed` is set when the ticker is. Both must outlive the library.
extern "C" __declspec(dllexport) void StartTicker(std::atomic<int>* cycles, std::atomic<bool>* destroyed) {
  reentrust::test::ticker->emplace(*cycles, *destroyed);
}

// Joins the thread, which no unload may wait for, and keeps the ticker.
extern "C" __declspec(dllexport) void StopTicker() { (*reentrust::test::ticker)->Stop(); }
