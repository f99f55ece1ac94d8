#pragma once

#include "engine/state/task_state.h"
#include "middleware/subscribe.h"

namespace reentrust {

enum class SubscribeResult { kSubscribed = 0, kFailed = -1, kNoAddress = -2 };

// The task's subscription to the three topics that confirm cancellations. It belongs to thread 1. Once the destructor
// has returned, no push reaches the task.
class Subscription {
 public:
  explicit Subscription(TaskState& task);

  // Starts afresh: disconnects, connects, and subscribes each topic once.
  SubscribeResult InitSubscribe();

  // The watchdog's step: starts afresh unless the connection stands and all topics are subscribed. Throws nothing.
  void KeepAlive();

 private:
  bool Connect();
  bool Subscribe(const std::string& topic);

  TaskState& task_;
  TSubscribe FSubscribe;
  bool complete_ = false;
};

}  // namespace reentrust
