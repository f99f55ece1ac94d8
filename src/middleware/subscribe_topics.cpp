// The subscriber's subscriptions, and the messages that they bring.
#include <algorithm>
#include <stdexcept>

#include "middleware/messaging/result_set.h"
#include "middleware/messaging/sdk.h"
#include "middleware/subscribe.h"
#include "support/soh_packet.h"
#include "support/text.h"

namespace reentrust {
namespace {

constexpr const char* kDataColumn = "data";

TUnPackEx ParseFilter(std::string_view text) {
  if (IsBlank(text)) throw std::runtime_error("关键字不能为空");
  TUnPackEx filter;
  filter.SetBuffer(text);
  if (filter.RowCount() == 0) throw std::runtime_error("关键字不能为空2");
  return filter;
}

// Returns the values as the subscription's record keeps them.
std::string PutConditions(const TUnPackEx& filter, ISubscribeParameter& parameter) {
  std::string values;
  for (std::int32_t column = 0; column < filter.ColCount(); ++column) {
    std::string value = filter.Fields(column).AsString();
    StrAppend(values, column > 0 ? "|" : "", value);
    std::ranges::replace(value, ',', kFilterSeparator);
    parameter.PutFilter(filter.FieldNames(column).c_str(), value.c_str());
  }
  return values;
}

// A message without its data yet; nothing when the record's filter data cannot be opened.
std::optional<PushedMessage> ReadHeading(const TReceiveRecord& record) {
  const SdkRef<IZ4UnPacker> filter = sdk::NewUnPacker(sdk::Bytes(record.FilterData, record.FilterLength));
  if (!filter) return std::nullopt;
  PushedMessage message;
  message.MsgType.assign(record.TopicName, std::ranges::find(record.TopicName, '\0'));
  for (int i = 0; i < kKeywordCount; ++i) {
    const std::string keyword = sdk::Text(filter->TextOf(StrCat("keyword", i + 1).c_str()));
    if (keyword != kEmptyKeyword) message.KeyWords[i] = keyword;
  }
  return message;
}

std::string ReadRawData(IZ4ResultSet& body) {
  std::int32_t length = 0;
  const void* bytes = body.BytesOf(kDataColumn, &length);
  return std::string(sdk::Bytes(bytes, length));
}

// Empty without a reader.
std::string ToBizPacket(IZ4UnPacker* reader) {
  TBiz2Packer writer;
  if (reader) ResultSetToBizPacket(*reader, writer);
  return writer.GetBuffer();
}

}  // namespace

std::int32_t TSubscribe::Subscribe(const std::string& topic, std::string_view filter_text, std::int32_t param1,
                                   std::int32_t param2, std::string_view app_data) {
  if (!connected_) throw std::runtime_error("还未连接上");
  const TUnPackEx filter = ParseFilter(filter_text);
  if (!subscriber_) subscriber_ = MakeSubscriber(Subscriber, ConnectTimeOut);
  if (!subscriber_) throw std::runtime_error("创建订阅连接接口失败:" + sdk::Text(connection_->LastErrorText()));

  const SdkRef<ISubscribeParameter> parameter = sdk::NewSubscribeParam();
  if (!parameter) return 0;
  parameter->PutTopic(topic.c_str());
  parameter->PutOptionA(param1);
  parameter->PutOptionB(param2);
  parameter->PutAppData(app_data.empty() ? "" : app_data.data(), static_cast<std::int32_t>(app_data.size()));
  std::string values = PutConditions(filter, *parameter);

  const std::int32_t index = subscriber_->AddSubscription(parameter.get(), ConnectTimeOut, nullptr, nullptr);
  if (index > 0) {
    subscriptions_.push_back({index, topic, std::move(values)});
    if (OnSubscribed) OnSubscribed(topic);
  } else {
    ReportRefusal(index, StrCat("订阅失败: ", index, '-', sdk::Text(connection_->ErrorText(index))));
  }
  return index;
}

void TSubscribe::Unsubscribe(std::string_view topic) {
  if (topic.empty()) {
    for (const RSubClient& subscription : subscriptions_) Cancel(subscription.Index);
    return;
  }
  for (;;) {
    const auto found = std::ranges::find(subscriptions_, topic, &RSubClient::Topic);
    if (found == subscriptions_.end()) return;
    const std::int32_t index = found->Index;
    subscriptions_.erase(found);
    if (!Cancel(index)) return;
  }
}

bool TSubscribe::Cancel(std::int32_t index) {
  const std::int32_t code = subscriber_->DropSubscription(index);
  if (code == 0) return true;
  ReportRefusal(code, StrCat("取消订阅失败：", code, '-', sdk::Text(connection_->ErrorText(code)), "！"));
  return false;
}

void TSubscribe::ReportRefusal(std::int32_t code, const std::string& message) const {
  if (!OnError) throw std::runtime_error(message);
  OnError(code, message);
}

void TSubscribe::ReceiveData(std::int32_t index, const void* data, std::int32_t length, const TReceiveRecord* record) {
  if (OnDataAvalibleMc) return OnDataAvalibleMc(index, data, length, record);

  std::optional<PushedMessage> message = record ? ReadHeading(*record) : std::nullopt;
  if (!message) return;
  const SdkRef<IZ4UnPacker> body = sdk::NewUnPacker(sdk::Bytes(data, length));
  if (!body) return;

  if (const std::optional<BizType> kind = KindOfColumn(*body, kDataColumn)) {
    RaiseDataColumn(*body, *kind, std::move(*message));
  } else if (OnDataAvalible) {
    message->Data = ResultSetToPackText(*body);
    OnDataAvalible(*message);
  }
}

void TSubscribe::RaiseDataColumn(IZ4UnPacker& body, BizType kind, PushedMessage message) const {
  if (kind == BizType::kRaw) message.Data = ReadRawData(body);
  if (kind == BizType::kString) message.Data = sdk::Text(body.TextOf(kDataColumn));
  const bool holds_result_set = kind == BizType::kRaw && !message.Data.empty();

  if (OnDataAvalibleRc) {
    TBiz2Unpacker packet(holds_result_set ? ToBizPacket(sdk::NewUnPacker(message.Data).get()) : ToBizPacket(&body));
    OnDataAvalibleRc(packet, message.MsgType, message.KeyWords);
  }
  if (OnDataAvalible && (holds_result_set || kind == BizType::kString)) OnDataAvalible(message);
}

}  // namespace reentrust
