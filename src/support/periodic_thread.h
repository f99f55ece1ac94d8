#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace reentrust {

// Runs `cycle` on a thread of its own, with a pause between runs. The destructor cuts the pause short and waits for one
// last run. Declare it after whatever the cycle uses. The cycle must not throw.
class PeriodicThread {
 public:
  using Cycle = std::function<void()>;

  PeriodicThread(std::chrono::milliseconds pause, Cycle cycle)
      : thread_([this, pause, cycle = std::move(cycle)] {
          while (Pause(pause)) cycle();
          cycle();
        }) {}

  ~PeriodicThread() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }

  // For the cycle. Returns false, without waiting any longer, once the destructor has begun.
  bool Pause(std::chrono::milliseconds duration) {
    std::unique_lock lock(mutex_);
    return !wake_.wait_for(lock, duration, [this] { return stopping_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace reentrust
