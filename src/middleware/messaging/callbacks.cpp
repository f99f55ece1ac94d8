#include "middleware/messaging/callbacks.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "support/host_log.h"
#include "support/text.h"

namespace reentrust {
namespace {

// A gate lasts as long as the callback objects that share it.
std::atomic<int> gates;

}  // namespace

// Lets notifications through to the listener until it is closed. No lock is held while one runs.
class SdkCallbacks::Gate {
 public:
  explicit Gate(SdkListener& listener) : listener_(&listener) { ++gates; }
  ~Gate() { --gates; }

  void Pass(const std::function<void(SdkListener&)>& notify) {
    std::unique_lock lock(mutex_);
    SdkListener* const listener = listener_;
    if (!listener) return;
    ++under_way_;
    lock.unlock();
    RunAndLogErrors("[TSubscribe]处理通知出错：", [&] { notify(*listener); });
    lock.lock();
    if (--under_way_ == 0) idle_.notify_all();
  }

  void Close() {
    std::unique_lock lock(mutex_);
    listener_ = nullptr;
    idle_.wait(lock, [this] { return under_way_ == 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable idle_;
  SdkListener* listener_;
  int under_way_ = 0;
};

class SdkCallbacks::TCallback final : public ReferenceCounted<IConnectionCallback> {
 public:
  explicit TCallback(std::shared_ptr<Gate> gate) : gate_(std::move(gate)) {}

  void Registered(IConnectionInterface*) override { gate_->Pass(&SdkListener::Registered); }
  void ConnectionLost(IConnectionInterface*) override { gate_->Pass(&SdkListener::ConnectionLost); }

 private:
  const std::shared_ptr<Gate> gate_;
};

class SdkCallbacks::TSubCallBack final : public ReferenceCounted<ISubscriberCallback> {
 public:
  explicit TSubCallBack(std::shared_ptr<Gate> gate) : gate_(std::move(gate)) {}

  void DataArrived(CSubscribeInterface*, std::int32_t index, const void* data, std::int32_t length,
                   const TReceiveRecord* record) override {
    gate_->Pass([&](SdkListener& listener) { listener.ReceiveData(index, data, length, record); });
  }

 private:
  const std::shared_ptr<Gate> gate_;
};

SdkCallbacks::SdkCallbacks(SdkListener& listener)
    : gate_(std::make_shared<Gate>(listener)),
      for_connection_(new TCallback(gate_)),
      for_subscriber_(new TSubCallBack(gate_)) {}

void SdkCallbacks::Detach() { gate_->Close(); }

bool SdkCallbacks::AnyAlive() { return gates > 0; }

void RunAndLogErrors(std::string_view prefix, const std::function<void()>& action) noexcept {
  try {
    try {
      action();
    } catch (const std::exception& error) {
      LogIfLevel(0, StrCat(prefix, error.what()));
    }
  } catch (...) {
    // There is nothing to tell, or nobody to tell it to.
  }
}

}  // namespace reentrust
