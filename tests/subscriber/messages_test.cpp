#include "middleware/biz_packet/packer.h"
#include "support/text.h"
#include "tests/subscriber/surroundings.h"

namespace reentrust::test {
namespace {

using namespace testing;
using namespace std::string_literals;

struct Column {
  const char* name;
  char kind;
  std::vector<BizValue> values;
};

std::string ResultSet(const std::vector<Column>& columns) {
  TBiz2Packer packer;
  packer.BeginPack();
  for (const Column& column : columns) packer.AddField(column.name, static_cast<BizType>(column.kind), 2, 999);
  for (std::size_t row = 0; row < columns.front().values.size(); ++row) {
    if (row > 0) packer.NewRow();
    for (const Column& column : columns) packer.FieldByKey(column.name)->SetValue(column.values[row]);
  }
  packer.EndPack();
  return packer.GetBuffer();
}

std::string RawData(std::string_view bytes) {
  return ResultSet({{"data", 'R', {BizBytes(bytes.begin(), bytes.end())}}});
}

// Each value as NAME:TYPE=VALUE.
std::string Describe(TBiz2Unpacker& packet) {
  std::string text;
  for (; !packet.Eof(); packet.Next()) {
    for (std::int32_t i = 0; i < packet.GetFieldCount(); ++i) {
      const TBizField& field = *packet.FieldByKey(i);
      StrAppend(text, field.GetName(), ':', static_cast<char>(field.GetFieldType()), '=', field.AsString(), ' ');
    }
  }
  return text;
}

class Subscriptions : public Surroundings {
 protected:
  void KeepErrors() {
    subscriber_.OnError = [this](std::int32_t, const std::string& message) { events_.Add(message); };
  }

  std::int32_t Subscribe(const char* topic) { return subscriber_.Subscribe(topic, Section(1, {"system_origin", "3"})); }

  Journal events_;
  TSubscribe subscriber_;
};

TEST_F(Subscriptions, NeedAConnectionAndAFilter) {
  EXPECT_EQ(ErrorOf([&] { Subscribe("topic"); }), "还未连接上");
  Connect(subscriber_);
  EXPECT_EQ(ErrorOf([&] { subscriber_.Subscribe("topic", "  "); }), "关键字不能为空");
  EXPECT_EQ(ErrorOf([&] { subscriber_.Subscribe("topic", Section(1, {"a"})); }), "关键字不能为空2");
  Drop();
  EXPECT_EQ(ErrorOf([&] { Subscribe("topic"); }), "创建订阅连接接口失败:the connection is down");
}

TEST_F(Subscriptions, TakeWhatTheirTopicAndFilterAllow) {
  subscriber_.OnSubscribed = [&](const std::string& topic) { events_.Add(topic); };
  Connect(subscriber_);
  const std::int32_t index = subscriber_.Subscribe("topic", Section(2, {"market", "origin", "1,2", "3"}));
  EXPECT_THAT(subscriber_.Subscriptions(), ElementsAre(FieldsAre(index, "topic", "1,2|3")));
  EXPECT_THAT(events_.Await(2), UnorderedElementsAre("MC", "topic"));

  EXPECT_EQ(Publish("topic", "market", "2"), 1);
  EXPECT_EQ(Publish("topic", "market", "3"), 0);
  EXPECT_EQ(Publish("topic", "origin", "1"), 0);
  EXPECT_EQ(Publish("other", "market", "2"), 0);
}

TEST_F(Subscriptions, ARefusalIsThrownUnlessThereIsAHandler) {
  const ScopedVariable refusals(sim::kRefusalsVariable, "other=5,topic=1");
  const std::string refused = "订阅失败: -3-the subscription was refused";
  Connect(subscriber_);
  EXPECT_EQ(ErrorOf([&] { Subscribe("topic"); }), refused);

  KeepErrors();
  Control<sim::McRefuseFunction>("McRefuse")("topic", 1);
  EXPECT_EQ(Subscribe("topic"), -3);
  EXPECT_THAT(events_.Texts(), ElementsAre(refused));
  EXPECT_GT(Subscribe("topic"), 0);
  EXPECT_THAT(subscriber_.Subscriptions(), SizeIs(1));
}

TEST_F(Subscriptions, AreCancelledByTopicOrAllAtOnce) {
  KeepErrors();
  Connect(subscriber_);
  for (const char* topic : {"a", "b", "a", "b"}) Subscribe(topic);
  subscriber_.Unsubscribe("a");
  EXPECT_EQ(Publish("a", "data", ""), 0);
  EXPECT_EQ(Publish("b", "data", ""), 2);

  subscriber_.Unsubscribe("");
  EXPECT_EQ(Publish("b", "data", ""), 0);
  EXPECT_THAT(subscriber_.Subscriptions(), SizeIs(2));

  subscriber_.Unsubscribe("b");
  EXPECT_THAT(events_.Texts(), ElementsAre("取消订阅失败：-4-no such subscription！"));
  EXPECT_THAT(subscriber_.Subscriptions(), SizeIs(1)) << "a refusal ends the cancelling";
}

class Messages : public Subscriptions {
 protected:
  Messages() {
    subscriber_.OnDataAvalible = [this](const PushedMessage& message) { events_.Add(message.Data); };
  }

  // Publishes the bodies, which arrive in order.
  void Send(const std::vector<std::string>& bodies,
            const std::string& keywords = ResultSet({{"keyword1", 'S', {""}}})) {
    if (!subscriber_.IsActive()) {
      Connect(subscriber_);
      Subscribe("topic");
    }
    for (const std::string& body : bodies) {
      Control<sim::McPublishPackedFunction>("McPublishPacked")("topic", body.data(), static_cast<int>(body.size()),
                                                               keywords.data(), static_cast<int>(keywords.size()));
    }
  }

  const std::string table_ = ResultSet({{"no", 'I', {7, 8}}, {"price", 'F', {1.5, 2.25}}, {"name", 'S', {"撤", "补"}}});
};

TEST_F(Messages, ArriveAsTheirDataColumnOrElseWhole) {
  std::string lower_case_kind = ResultSet({{"data", 'S', {"text"}}});
  lower_case_kind[lower_case_kind.find('S')] = 's';
  Send({table_}, "unreadable keywords");
  Send({"unreadable body", RawData(""), ResultSet({{"data", 'I', {1}}})});
  Send({table_, lower_case_kind, RawData("a\0b"s), ResultSet({{"a", 'S', {"x\x01y"}}, {"b", 'S', {"z"}}})});
  EXPECT_THAT(events_.Await(4), ElementsAre(Section(3, {"no", "price", "name", "7", "1.5", "撤", "8", "2.25", "补"}),
                                            "text", "a\0b"s, Section(2, {"a", "b", "x y", "z"})));
}

TEST_F(Messages, CarryTopicAndKeywords) {
  subscriber_.OnDataAvalible = [&](const PushedMessage& message) {
    events_.Add(StrCat(message.MsgType, '/', message.KeyWords[0], '/', message.KeyWords[1], '/', message.KeyWords[9]));
  };
  Send({table_}, ResultSet({{"keyword1", 'S', {"first"}}, {"keyword2", 'S', {"\x01"}}, {"keyword10", 'S', {"last"}}}));
  EXPECT_THAT(events_.Await(1), ElementsAre("topic/first//last"));
}

TEST_F(Messages, WithADataColumnAlsoArriveAsABinaryPacket) {
  subscriber_.OnDataAvalibleRc = [&](TBiz2Unpacker& packet, const std::string&, const Keywords&) {
    events_.Add(Describe(packet));
  };
  Send({RawData(table_), ResultSet({{"data", 'I', {1}}}), RawData("unreadable")});
  EXPECT_THAT(events_.Await(5), ElementsAre("no:I=7 price:F=1.5 name:S=撤 no:I=8 price:F=2.25 name:S=补 ", table_,
                                            "data:I=1 ", "", "unreadable"));
}

TEST_F(Messages, GoUnreadToTheRawHandlerAlone) {
  subscriber_.OnDataAvalibleMc = [&](std::int32_t, const void* data, std::int32_t length, const TReceiveRecord*) {
    events_.Add(std::string(static_cast<const char*>(data), length));
  };
  Send({table_, "unreadable"});
  EXPECT_THAT(events_.Await(2), ElementsAre(table_, "unreadable"));
}

TEST_F(Messages, AHandlersErrorIsLoggedAndTheNextMessageArrives) {
  subscriber_.OnDataAvalible = [&](const PushedMessage& message) {
    if (message.Data == "bad") throw std::runtime_error("cannot parse");
    events_.Add(message.Data);
  };
  Send({RawData("bad"), RawData("good")});
  EXPECT_THAT(events_.Await(1), ElementsAre("good"));
  EXPECT_THAT(host_log_.Texts().back(), EndsWith("cannot parse"));
}

}  // namespace
}  // namespace reentrust::test
