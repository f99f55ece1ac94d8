#pragma once

#include <deque>
#include <mutex>
#include <optional>

namespace reentrust {

// A first-in first-out queue that owns its items. Any number of threads may use it at once.
template <typename Item>
class TMyQueue {
 public:
  void Push(Item item) {
    const std::lock_guard lock(mutex_);
    items_.push_back(std::move(item));
  }

  // The oldest item, or nothing when the queue is empty.
  std::optional<Item> Pop() {
    const std::lock_guard lock(mutex_);
    if (items_.empty()) return std::nullopt;
    std::optional<Item> item(std::move(items_.front()));
    items_.pop_front();
    return item;
  }

  std::size_t Count() const {
    const std::lock_guard lock(mutex_);
    return items_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::deque<Item> items_;
};

}  // namespace reentrust
