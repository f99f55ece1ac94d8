#pragma once

#include <optional>

#include "engine/state/task_state.h"
#include "middleware/subscribe.h"

namespace reentrust {

enum class SubscribeResult { kSubscribed = 0, kFailed = -1, kNoAddress = -2 };

// The task's subscription to the three topics that confirm cancellations. It belongs to thread 1. Once the destructor
// has returned, no push reaches the task.
class Subscription {
 public:
  explicit Subscription(TaskState& task) : task_(task) {}

  // Starts afresh: disconnects, connects, and subscribes each topic once. The first call creates the subscriber.
  SubscribeResult InitSubscribe();

  // The watchdog's step: starts afresh unless the connection stands and all topics are subscribed. Throws nothing.
  void KeepAlive();

 private:
  void CreateSubscriber();
  bool Connect();
  bool Subscribe(const std::string& topic);

  TaskState& task_;
  std::optional<TSubscribe> FSubscribe;
  bool complete_ = false;
};

}  // namespace reentrust
