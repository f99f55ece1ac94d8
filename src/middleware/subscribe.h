#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "middleware/biz_packet/unpacker.h"
#include "middleware/messaging/callbacks.h"

namespace reentrust {

using Keywords = std::array<std::string, kKeywordCount>;

struct PushedMessage {
  std::string Data;     // the column "data"; for a message without one, all of it as a sectioned SOH packet
  std::string MsgType;  // the topic
  Keywords KeyWords;
};

// A subscription that the message centre accepted.
struct RSubClient {
  std::int32_t Index;
  std::string Topic;
  std::string Values;  // the filter's values, joined by "|"
};

using TOnSubscribeDataAvalible = std::function<void(const PushedMessage& message)>;
using TOnSubscribeDataAvalibleRc =
    std::function<void(TBiz2Unpacker& data, const std::string& msg_type, const Keywords& keywords)>;
using TOnSubDataAvalibleMc =
    std::function<void(std::int32_t index, const void* data, std::int32_t length, const TReceiveRecord* record)>;
using TOnSubscribeError = std::function<void(std::int32_t code, const std::string& message)>;
using TOnSubscribed = std::function<void(const std::string& msg_type)>;
using TOnDisconnect = std::function<void()>;

// A client of the message centre. One thread, its owner's, sets the properties and calls the operations.
//
// The handlers are set before the first Connect and then left alone. They run on the messaging library's threads, and
// OnError and OnSubscribed also on the owner's; none may call the subscriber. What one throws on a library thread goes
// to the host's log.
class TSubscribe final : private SdkListener {
 public:
  // Reads the ini file named after the host. It needs no messaging library, and leaves what goes wrong to Connect.
  TSubscribe();

  // Waits for the handlers that are running; none runs after it has returned.
  ~TSubscribe();

  // Reads Servers and the three certificate properties from that file, if it exists. Under "ssl" it decrypts the stored
  // password, or replaces one stored in the clear by its encrypted form. When the key cannot be made, Connect tries
  // again. A password that is too long to be encrypted, that does not decrypt, or whose file cannot be written, stays
  // as it is, and the next Connect says so once.
  void SetConfigFileName(std::filesystem::path name);
  const std::filesystem::path& ConfigFileName() const { return config_file_name_; }

  // Makes one try for each entry of Servers, and throws when the last one fails or something needed is missing. Does
  // nothing while marked connected, which a lost connection does not change: Disconnect first.
  void Connect();

  // Whether it is connected and the link works.
  bool IsActive();

  // Closes the connection, and with it every subscription.
  void Disconnect();

  // `filter_text` is a sectioned SOH packet: its columns name the fields, and its first row gives their values, with
  // commas between alternatives. Returns the subscription's index, which is above 0, or the code of a refusal. A
  // refusal goes to OnError, or is thrown when there is none. Throws when not connected, or for an unusable filter.
  std::int32_t Subscribe(const std::string& topic, std::string_view filter_text, std::int32_t param1 = 0,
                         std::int32_t param2 = 0, std::string_view app_data = {});

  // Cancels the subscriptions of a topic, up to the first refusal, which is reported as above. An empty topic cancels
  // all of them but keeps their records.
  void Unsubscribe(std::string_view topic);

  // In the order of subscribing.
  const std::vector<RSubClient>& Subscriptions() const { return subscriptions_; }

  std::int32_t ConnectTimeOut = 10000;  // milliseconds; also for each subscription
  std::string Servers;                  // addresses, separated by ";"
  std::string McLog;                    // the library's log folder, below the executable's
  std::string Login_name = "subscribe";
  std::string ClientName;
  std::string Subscriber;  // its name at the centre; when empty, a random one

  // Connect replaces these by the host's.
  std::string SafeLevel = "none";
  std::string CertFile = "client.pfx";
  std::string CertPwd;

  // Only stored, for the owner.
  std::string Publisher;
  std::string MsgType;
  Keywords KeyWords;

  TOnSubscribeDataAvalible OnDataAvalible;
  TOnSubscribeDataAvalibleRc OnDataAvalibleRc;  // before OnDataAvalible, for a message with a column "data"
  TOnSubDataAvalibleMc OnDataAvalibleMc;        // takes every message unread, in place of the two above
  TOnSubscribeError OnError;                    // a refusal, -100 for a lost connection, -101 for ssl_pass left as is
  TOnSubscribed OnSubscribed;                   // with the topic, or "MC" once the centre has taken the connection
  TOnDisconnect OnDisconnect;                   // after OnError, for a lost connection

 private:
  void LoadStoredPassword();
  void ReportPasswordProblem();
  void TakeHostSecurity();
  void Configure(IConfigInterface& config) const;
  void TryServers();
  SdkRef<CSubscribeInterface> MakeSubscriber(const std::string& name, std::int32_t timeout_ms);

  bool Cancel(std::int32_t index);
  void ReportRefusal(std::int32_t code, const std::string& message) const;
  void RaiseDataColumn(IZ4UnPacker& body, BizType kind, PushedMessage message) const;

  void Registered() override;
  void ConnectionLost() override;
  void ReceiveData(std::int32_t index, const void* data, std::int32_t length, const TReceiveRecord* record) override;

  std::filesystem::path config_file_name_;
  bool password_pending_ = false;
  std::string password_problem_;         // what the next Connect tells the owner
  std::atomic<bool> connected_ = false;  // all that the library's threads read, besides the handlers
  std::vector<RSubClient> subscriptions_;

  SdkCallbacks callbacks_{*this};
  SdkRef<IESBMessage> message_;
  SdkRef<IConfigInterface> config_;
  SdkRef<IConnectionInterface> connection_;
  SdkRef<CSubscribeInterface> subscriber_;
  SdkRef<CSubscribeInterface> status_subscriber_;
};

}  // namespace reentrust
