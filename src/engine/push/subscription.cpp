/*
 * Keeps the task subscribed to the cancellation topics of the message centre. InitSubscribe
 * connects and subscribes from the beginning, and KeepAlive, meant to be called repeatedly, runs
 * it again when the connection is down or the last attempt was incomplete. Data and errors that
 * arrive are forwarded to the push handlers together with the task's state.
 */
#include "engine/push/subscription.h"

#include "engine/push/push_handler.h"
#include "support/soh_packet.h"

namespace reentrust {
namespace {

constexpr const char* kTopics[] = {"fund.jy.wthdrwok", "fund.jy.cbwthdrwok", "fund.optioncombi.wthdrwok"};

std::string Filter() {
  TPackEx filter;
  filter.BeginSection(1, 1);
  filter.AddField("system_origin");
  filter.AddCharValue('3');
  return filter.Buffer();
}

}  // namespace

SubscribeResult Subscription::InitSubscribe() {
  // Cleared first, so that an early return or an exception leaves the subscription marked
  // incomplete and the next KeepAlive tries again.
  complete_ = false;
  // The subscriber is created once and reused; the disconnect below gives each attempt a fresh
  // start.
  if (!FSubscribe) CreateSubscriber();
  FSubscribe->Disconnect();
  const std::string address = GetMcAddress();
  task_.log.WriteDetailLog("[InitSubscribe]获取消息中心地址：[", address, "]");
  if (address.empty() || address == "none") {
    task_.Report(StatusKind::kError, "消息服务地址[", address, "]配置有误，请检查。");
    task_.log.WriteErrorLog("主推消息订阅地址错误：", address);
    return SubscribeResult::kNoAddress;
  }
  // Set before Connect, which uses this address and also names it in its error log.
  FSubscribe->Servers = address;
  task_.log.WriteDetailLog("主推消息订阅地址：", address);
  if (!Connect()) return SubscribeResult::kFailed;

  bool all = true;
  // The &= does not short-circuit, so each topic is tried even after one has failed. If the second
  // of the three fails, the third is still subscribed, but the result is kFailed.
  for (const char* topic : kTopics) all &= Subscribe(topic);
  complete_ = all;
  return all ? SubscribeResult::kSubscribed : SubscribeResult::kFailed;
}

void Subscription::KeepAlive() {
  try {
    // An active connection is not enough: with a topic missing, everything is subscribed again.
    if (complete_ && FSubscribe->IsActive()) return;
    task_.log.WriteDetailLog("消息订阅断开.....");
    InitSubscribe();
    task_.log.WriteDetailLog("消息重新订阅.....");
    task_.Report(StatusKind::kHint, "订阅重连");
  } catch (const std::exception& error) {
    task_.Report(StatusKind::kError, "订阅出错：", error.what());
    task_.log.WriteDetailLog("线程[1]初始化消息订阅线程出错，出错信息：", error.what());
  }
}

void Subscription::CreateSubscriber() {
  FSubscribe.emplace();
  FSubscribe->McLog = StrCat("TTranReentrustTask", task_.FHostRecord.TaskNo);
  // Both callbacks hold this object's address, so it must stay in place for as long as the
  // subscriber can call them.
  FSubscribe->OnDataAvalible = [this](const PushedMessage& message) { OnSubscribeDataReceived(task_, message.Data); };
  FSubscribe->OnError = [this](std::int32_t code, const std::string& text) { OnSubscribeError(task_, code, text); };
}

// A failed connection is reported here and becomes false, so it does not reach KeepAlive as an
// exception.
bool Subscription::Connect() {
  try {
    FSubscribe->Connect();
    return true;
  } catch (const std::exception& error) {
    task_.Report(StatusKind::kFailure, "订阅连接出错：", error.what());
    task_.log.WriteErrorLog("订阅连接出错，地址：", FSubscribe->Servers, ",错误信息：", error.what());
    return false;
  }
}

bool Subscription::Subscribe(const std::string& topic) {
  const std::string target = StrCat("订阅服务:", FSubscribe->Servers, "@/", topic);
  task_.Report(StatusKind::kHint, "开始连接", target, "。");
  // Only a positive result counts as subscribed; zero and negative values are failures.
  const bool subscribed = FSubscribe->Subscribe(topic, Filter()) > 0;
  task_.Report(StatusKind::kHint, target, subscribed ? " 成功。" : " 失败。");
  task_.log.WriteDetailLog("主推消息订阅", topic);
  return subscribed;
}

}  // namespace reentrust
