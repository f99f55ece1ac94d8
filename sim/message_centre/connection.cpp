// The library's objects for connecting and subscribing.
#include <memory>

#include "middleware/messaging/reference.h"
#include "sim/message_centre/centre.h"
#include "sim/message_centre/control.h"
#include "support/text.h"

namespace reentrust::sim {
namespace {

// Adds a reference, which the copies of the result share.
template <typename Interface>
std::shared_ptr<Interface> Retain(Interface* object) {
  // The object's own count rises by one for the whole family of copies. The last copy to go gives
  // that one reference back through the deleter.
  object->AddRef();
  return {object, ReleaseReference()};
}

struct Config final : ReferenceCounted<IConfigInterface> {
  void PutText(const char* section, const char* key, const char* value) override { settings[{section, key}] = value; }

  Settings settings;
};

struct Parameter final : ReferenceCounted<ISubscribeParameter> {
  void PutTopic(const char* topic) override { subscription.topic = topic; }
  void PutFilter(const char* field, const char* value) override { subscription.conditions.emplace(field, value); }
  void PutAppData(const void*, int32_t) override {}
  void PutOptionA(int32_t) override {}
  void PutOptionB(int32_t) override {}

  Subscription subscription;
};

struct EsbMessage final : ReferenceCounted<IESBMessage> {};

// Its subscriptions keep it alive until they are cancelled or the link ends.
class Subscriber final : public ReferenceCounted<CSubscribeInterface> {
 public:
  Subscriber(std::shared_ptr<Link> link, ISubscriberCallback* callback)
      : link_(std::move(link)), callback_(Retain(callback)) {
    KeepIfAsked(callback_);
  }

  int32_t AddSubscription(ISubscribeParameter* parameter, int32_t, void*, void*) override {
    // The cast holds only for objects made by NewSubscribeParam. The subscription is copied, so
    // the caller may change or release the parameter afterwards.
    Subscription subscription = static_cast<Parameter*>(parameter)->subscription;
    // A refusal is used up here even if the link turns out to be down.
    if (TakeRefusal(subscription.topic)) return kRefused;
    // The link now owns a reference to this subscriber, which in turn owns the link. Remove, Cut
    // or Close breaks that circle by erasing the subscription; a delivery already queued holds a
    // reference of its own until it has run.
    subscription.deliver = std::bind_front(&Subscriber::Deliver, Retain(this));
    return link_->Add(std::move(subscription));
  }

  int32_t DropSubscription(int32_t index) override { return link_->Remove(index); }
  int32_t LinkState() override { return link_->IsUp() ? kLinkWorking : 0; }

 private:
  // Runs on the link's thread. The pointers handed to the callback lead into the queued message
  // and this record, so they hold only during the call.
  void Deliver(int32_t index, const Message& message) {
    TReceiveRecord record{message.keywords.data(), static_cast<int32_t>(message.keywords.size())};
    // A longer topic is cut, so that the last byte of the field is left for the terminator.
    message.topic.copy(record.TopicName, sizeof record.TopicName - 1);
    callback_->DataArrived(this, index, message.body.data(), static_cast<int32_t>(message.body.size()), &record);
  }

  const std::shared_ptr<Link> link_;
  const std::shared_ptr<ISubscriberCallback> callback_;
};

// One thread at a time.
class Connection final : public ReferenceCounted<IConnectionInterface> {
 public:
  explicit Connection(std::string servers) : servers_(std::move(servers)) {}
  ~Connection() override { Shut(); }

  int32_t BindCallback(IConnectionCallback* callback) override {
    callback_ = Retain(callback);
    KeepIfAsked(callback_);
    return 0;
  }

  // Each call tries the next server of the list.
  int32_t Open(int32_t) override {
    Shut();
    const std::vector<std::string_view> servers = Split(servers_, ';');
    // With "a;b" the calls try a, b, a and so on. Without a callback the test stops early, and the
    // turn is not used up.
    if (!callback_ || servers[tries_++ % servers.size()] != kMessageCentreAddress) return kUnreachable;
    // The link's thread starts inside this constructor, so Registered may run before Open returns.
    // The link holds its own share of the callback but only a bare pointer to this connection,
    // which is why the destructor must shut the link first.
    link_ = std::make_shared<Link>(std::bind_front(&IConnectionCallback::Registered, callback_, this),
                                   std::bind_front(&IConnectionCallback::ConnectionLost, callback_, this));
    Attach(*link_);
    return 0;
  }

  void Shut() override {
    if (!link_) return;
    // Detaching comes first, so that the centre no longer holds the pointer when the link ends. It
    // also releases the centre's lock before Close waits for the thread; a callback that is just
    // then adding a subscription needs that lock to finish.
    Detach(*link_);
    link_->Close();
    link_.reset();
  }

  CSubscribeInterface* MakeSubscriber(ISubscriberCallback* callback, const char*, int32_t, int32_t, int32_t) override {
    // The subscriber shares the link, so it may outlive the connection's use of it; after Shut its
    // calls return kLinkDown.
    return link_ && link_->IsUp() ? new Subscriber(link_, callback) : nullptr;
  }

  const char* ErrorText(int32_t code) override {
    switch (code) {
      case kUnreachable:
        return "no message centre at this address";
      case kLinkDown:
        return "the connection is down";
      case kRefused:
        return "the subscription was refused";
      case kUnknownIndex:
        return "no such subscription";
      default:
        return "unknown error";
    }
  }

  // Only MakeSubscriber fails without a code, and only in this way.
  const char* LastErrorText() override { return ErrorText(kLinkDown); }

 private:
  const std::string servers_;
  std::size_t tries_ = 0;
  std::shared_ptr<IConnectionCallback> callback_;
  std::shared_ptr<Link> link_;
};

}  // namespace

REENTRUST_EXPORT IConfigInterface* NewConfig() { return new Config; }

REENTRUST_EXPORT IConnectionInterface* NewConnection(IConfigInterface* config) {
  Settings& settings = static_cast<Config*>(config)->settings;
  // Remembered before the lookup below, which would add an empty "servers" entry if the host had
  // set none.
  RememberSettings(settings);
  return new Connection(settings[{"r8sdk", "servers"}]);
}

REENTRUST_EXPORT IESBMessage* NewESBMessage(int32_t) { return new EsbMessage; }

REENTRUST_EXPORT ISubscribeParameter* NewSubscribeParam() { return new Parameter; }

}  // namespace reentrust::sim
