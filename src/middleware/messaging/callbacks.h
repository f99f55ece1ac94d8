// The objects through which the messaging library calls back. It may keep them, and call them, for longer than their
// listener lives.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "middleware/messaging/reference.h"

namespace reentrust {

// Hears the library's notifications, on the library's threads and perhaps on several at once. An exception ends the
// notification and goes to the host's log.
class SdkListener {
 public:
  virtual void Registered() = 0;
  virtual void ConnectionLost() = 0;
  virtual void ReceiveData(std::int32_t index, const void* data, std::int32_t length, const TReceiveRecord* record) = 0;

 protected:
  ~SdkListener() = default;
};

class SdkCallbacks {
 public:
  explicit SdkCallbacks(SdkListener& listener);
  ~SdkCallbacks() { Detach(); }

  IConnectionCallback* for_connection() const { return for_connection_.get(); }
  ISubscriberCallback* for_subscriber() const { return for_subscriber_.get(); }

  // Waits for the notifications under way; later ones do nothing. Not to be called from a notification.
  void Detach();

  // Whether any such object exists, be it only in the library's hands. While one does, its code must stay loaded.
  static bool AnyAlive();

 private:
  class Gate;
  class TCallback;
  class TSubCallBack;

  std::shared_ptr<Gate> gate_;
  SdkRef<IConnectionCallback> for_connection_;
  SdkRef<ISubscriberCallback> for_subscriber_;
};

// For where no exception may pass: what `action` throws goes to the host's log after `prefix`, if that can be reached.
void RunAndLogErrors(std::string_view prefix, const std::function<void()>& action) noexcept;

}  // namespace reentrust
