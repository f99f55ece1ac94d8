#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace reentrust::sim {

struct Message {
  std::string topic;
  std::string body;  // these two are packed result sets
  std::string keywords;
};

struct Subscription {
  std::string topic;
  std::multimap<std::string, std::string> conditions;  // the values that each field may have
  std::function<void(std::int32_t index, const Message& message)> deliver;
};

// The error codes that the library gives.
enum Error : std::int32_t { kUnreachable = -1, kLinkDown = -2, kRefused = -3, kUnknownIndex = -4 };

// An open connection: its subscriptions, and the thread on which it notifies its client. Any thread may call it.
class Link {
 public:
  using Notification = std::function<void()>;

  Link(Notification on_open, Notification on_cut);
  ~Link() { Close(); }

  bool IsUp();

  // The subscription's index, or an error.
  std::int32_t Add(Subscription subscription);

  // 0 or an error.
  std::int32_t Remove(std::int32_t index);

  // Queues the message for each subscription that wants it, and returns how many do.
  std::int32_t Offer(const Message& message);

  // The centre's way to end it, of which the client hears.
  void Cut();

  // The client's way to end it. Discards what is queued and waits for the thread, so no notification may call it.
  void Close();

 private:
  void Post(Notification notification);
  void Run();

  const Notification on_cut_;
  std::mutex mutex_;
  std::condition_variable wake_;
  enum class State { kUp, kCut, kClosed } state_ = State::kUp;
  std::map<std::int32_t, Subscription> subscriptions_;
  std::int32_t last_index_ = 0;
  std::deque<Notification> queue_;
  std::thread thread_;
};

}  // namespace reentrust::sim
