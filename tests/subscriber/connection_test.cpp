#include <future>
#include <thread>

#include "support/host_files.h"
#include "support/text.h"
#include "support/text_out.h"
#include "tests/subscriber/surroundings.h"

// One security export of the three, which is as good as none.
REENTRUST_EXPORT void REENTRUST_STDCALL GetSecurityLevel(TextOut* level) { reentrust::Assign(level, "ssl"); }

namespace reentrust::test {
namespace {

using namespace testing;
using Connection = Surroundings;

const std::string kFilter = Section(1, {"system_origin", "3"});

TEST_F(Connection, TriesEachServerOnce) {
  TSubscribe subscriber;
  subscriber.Connect();
  EXPECT_FALSE(subscriber.IsActive()) << "no server, no try and no error";

  subscriber.Servers = "a;";
  EXPECT_EQ(ErrorOf([&] { subscriber.Connect(); }), "订阅连接失败: no message centre at this address");
  EXPECT_THAT(host_log_.Texts().back(), HasSubstr("第1次连接失败"));
  EXPECT_FALSE(subscriber.IsActive());

  const std::size_t before = host_log_.Texts().size();
  subscriber.Servers = StrCat(";b;", sim::kMessageCentreAddress, ";d");
  subscriber.Connect();
  subscriber.Connect();
  EXPECT_TRUE(subscriber.IsActive());
  const std::vector<std::string> log = host_log_.Texts();
  EXPECT_THAT(
      std::vector(log.begin() + before, log.end()),
      ElementsAre("未找到 GetSecurityLevel 函数, SafeLevel 设置为 none",
                  "[增加]TSubscribe.Connect传入的sServer=[" + subscriber.Servers + "]   FSafeLevel[none] FCertFile[]",
                  "[TSubscribe.Connect]第1次连接失败！", "[TSubscribe.Connect]第2次连接失败！",
                  "[TSubscribe.Connect]在第3次连接成功！"));
}

TEST_F(Connection, ConfiguresTheLibrary) {
  Place(ExeIniPath(), "[r8sdk]\nwritedata=1\n[SSL]\nssl_pass=unused\n");
  TSubscribe subscriber;
  Connect(subscriber);
  EXPECT_EQ(SdkSetting("r8sdk", "logdir"), platform::PathToGbk(platform::ExecutableFolder() / "mclog" / ""));
  EXPECT_EQ(SdkSetting("r8sdk", "writedata"), "1");
  EXPECT_EQ(SdkSetting("r8sdk", "if_sendRecv_log"), "0");
  EXPECT_EQ(SdkSetting("mc", "client_name"), StrCat("subscribe", platform::ThreadId()));
  EXPECT_EQ(SdkSetting("safe", "safe_level"), "none");
  EXPECT_EQ(SdkSetting("safe", "cert_pwd"), "");

  subscriber.Disconnect();
  subscriber.McLog = "Task3";
  Connect(subscriber);
  EXPECT_EQ(SdkSetting("r8sdk", "logdir"), platform::PathToGbk(platform::ExecutableFolder() / "Task3"));
}

TEST_F(Connection, AnUnusableLibraryIsConnectsError) {
  PlaceLibrary(sim::kMessageCentreLibrary, "not a library");
  TSubscribe subscriber;
  EXPECT_EQ(ErrorOf([&] { Connect(subscriber); }), "R8SDK.dll找不到");
  PlaceLibrary(sim::kMessageCentreLibrary, FileContents(RELAY_LIBRARY));
  EXPECT_EQ(ErrorOf([&] { Connect(subscriber); }), "R8SDK.dll中找不到函数NewESBMessage");
  EXPECT_FALSE(subscriber.IsActive());
}

TEST_F(Connection, ALostOneIsReportedAndCanBeMadeAgain) {
  Journal events;
  TSubscribe subscriber;
  subscriber.OnError = [&](std::int32_t code, const std::string& message) { events.Add(StrCat(code, message)); };
  subscriber.OnDisconnect = [&] { events.Add("disconnected"); };
  subscriber.OnDataAvalible = [&](const PushedMessage& message) { events.Add(message.Data); };
  Connect(subscriber);
  subscriber.Subscribe("topic", kFilter);

  Drop();
  EXPECT_THAT(events.Await(2), ElementsAre("-100连接异常断开", "disconnected"));
  EXPECT_FALSE(subscriber.IsActive());
  EXPECT_EQ(Publish("topic", "data", "missed"), 0);

  subscriber.Disconnect();
  EXPECT_THAT(subscriber.Subscriptions(), IsEmpty());
  subscriber.Connect();
  subscriber.Subscribe("topic", kFilter);
  EXPECT_TRUE(subscriber.IsActive());
  EXPECT_EQ(Publish("topic", "data", "heard"), 1);
  EXPECT_EQ(events.Await(3).back(), "heard");
}

TEST_F(Connection, ASubscriberMayGoAmidMessagesAndDrops) {
  const std::jthread centre([](const std::stop_token& stop) {
    for (int i = 1; !stop.stop_requested(); ++i) {
      Publish("topic", "data", "x");
      if (i % 16 == 0) Drop();
      std::this_thread::yield();
    }
  });
  for (int round = 0; round < 100; ++round) {
    const auto heard = std::make_unique<std::atomic<int>>(0);
    TSubscribe subscriber;
    subscriber.OnDataAvalible = [&](const PushedMessage&) { ++*heard; };
    subscriber.OnError = [&](std::int32_t, const std::string&) { ++*heard; };
    Connect(subscriber);
    ErrorOf([&] { subscriber.Subscribe("topic", kFilter); });  // a drop may come first
    ASSERT_TRUE(WaitUntil([&] { return *heard > 0 || !subscriber.IsActive(); }));
  }
  EXPECT_EQ(Publish("topic", "data", "x"), 0);
}

// The stand-in library stops calling once it is shut. Another might not.
TEST(SdkCallbacks, WaitForANotificationUnderWayAndIgnoreLaterOnes) {
  struct Listener final : SdkListener {
    void Registered() override { ++begun; }
    void ReceiveData(std::int32_t, const void*, std::int32_t, const TReceiveRecord*) override { ++begun; }
    void ConnectionLost() override {
      ++begun;
      may_end.wait(false);
      ended = true;
    }

    std::atomic<int> begun = 0;
    std::atomic<bool> may_end = false;
    std::atomic<bool> ended = false;
  } listener;
  auto callbacks = std::make_unique<SdkCallbacks>(listener);
  callbacks->for_connection()->AddRef();
  const SdkRef<IConnectionCallback> kept(callbacks->for_connection());

  const std::jthread library([&] { kept->ConnectionLost(nullptr); });
  EXPECT_TRUE(WaitUntil([&] { return listener.begun == 1; }));
  auto ended_first = std::async(std::launch::async, [&] {
    callbacks.reset();
    return listener.ended.load();
  });
  EXPECT_TRUE(WaitUntil([&] {
    listener.begun = 0;
    kept->Registered(nullptr);
    return listener.begun == 0;
  }));
  listener.may_end = true;
  listener.may_end.notify_one();
  EXPECT_TRUE(ended_first.get());

  kept->ConnectionLost(nullptr);
  EXPECT_EQ(listener.begun, 0);
}

}  // namespace
}  // namespace reentrust::test
