/*
 * Runs one connection's subscriptions and the thread that notifies its client. Offer matches a
 * message against the subscriptions and queues one notification for each match; Run takes them off
 * in order and calls them. One mutex guards the state, the subscriptions and the queue.
 */
#include "sim/message_centre/link.h"

#include <algorithm>

#include "middleware/biz_packet/unpacker.h"
#include "reentrust/messaging_sdk.h"
#include "support/text.h"

namespace reentrust::sim {
namespace {

// Every condition on a field that the body has must hold, and the whole value must equal one of
// the accepted parts.
bool Passes(const Subscription& subscription, const TBiz2Unpacker& body) {
  for (const auto& [field, accepted] : subscription.conditions) {
    if (!body.FieldExists(field)) continue;
    const std::string value = body.FieldByKey(field)->AsString();
    if (std::ranges::count(Split(accepted, kFilterSeparator), value) == 0) return false;
  }
  return true;
}

}  // namespace

// The thread member is declared last, so the queue, already holding the opening notification, and
// the lock exist before Run starts.
Link::Link(Notification on_open, Notification on_cut)
    : on_cut_(std::move(on_cut)), queue_{std::move(on_open)}, thread_([this] { Run(); }) {}

bool Link::IsUp() {
  const std::lock_guard lock(mutex_);
  return state_ == State::kUp;
}

std::int32_t Link::Add(Subscription subscription) {
  const std::lock_guard lock(mutex_);
  if (state_ != State::kUp) return kLinkDown;
  // Indexes count up from 1 and are not reused within a link, so they cannot be mistaken for the
  // negative error codes.
  subscriptions_.emplace(++last_index_, std::move(subscription));
  return last_index_;
}

std::int32_t Link::Remove(std::int32_t index) {
  const std::lock_guard lock(mutex_);
  if (state_ != State::kUp) return kLinkDown;
  // Messages queued before the removal are still delivered.
  if (subscriptions_.erase(index) == 0) return kUnknownIndex;
  return 0;
}

std::int32_t Link::Offer(const Message& message) {
  const TBiz2Unpacker body(message.body);
  const std::lock_guard lock(mutex_);
  std::int32_t reached = 0;
  for (const auto& [index, subscription] : subscriptions_) {
    if (subscription.topic != message.topic || !Passes(subscription, body)) continue;
    Post(std::bind_front(subscription.deliver, index, message));
    ++reached;
  }
  return reached;
}

void Link::Cut() {
  const std::lock_guard lock(mutex_);
  if (state_ != State::kUp) return;
  state_ = State::kCut;
  subscriptions_.clear();
  // The queue is kept, so the client gets the messages already queued before it hears of the cut.
  Post(on_cut_);
}

void Link::Close() {
  {
    const std::lock_guard lock(mutex_);
    // The destructor calls Close again after an explicit one; the thread must be joined only once.
    if (state_ == State::kClosed) return;
    state_ = State::kClosed;
    subscriptions_.clear();
    queue_.clear();
  }
  wake_.notify_one();
  thread_.join();
}

// Under the lock.
void Link::Post(Notification notification) {
  queue_.push_back(std::move(notification));
  wake_.notify_one();
}

void Link::Run() {
  for (;;) {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return state_ == State::kClosed || !queue_.empty(); });
    if (state_ == State::kClosed) return;
    const Notification notify = std::move(queue_.front());
    queue_.pop_front();
    // Unlocked before the call, so that a callback may add or remove subscriptions on this same
    // link.
    lock.unlock();
    notify();
  }
}

}  // namespace reentrust::sim
