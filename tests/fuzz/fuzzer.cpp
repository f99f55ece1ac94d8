// Gives each input to everything that reads bytes from outside: the three packet formats, replies and pushes.
#include <cstdlib>

#include "engine/push/push_handler.h"
#include "engine/rules/reply.h"
#include "middleware/biz_packet/unpacker.h"
#include "support/soh_packet.h"
#include "support/tag_packet.h"

namespace reentrust {
namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

constexpr std::size_t kBasketSize = 3;

// Code 0 and a number above 0 prove an order placed, whatever else the reply says, and nothing else gives it a number.
void CheckOrderReply(const CallResult& call) {
  const TqvPackage reply(call.reply);
  const std::optional<std::int32_t> serial_no = reply.GetIntValue("l_entrust_serial_no");
  const Outcome outcome = ReadOrderReply(call, "l_entrust_serial_no");
  const auto* placed = std::get_if<Placed>(&outcome);
  Require((reply.GetIntValue("ErrCode") == 0 && serial_no > 0) == (placed && placed->serial_no));
  Require(!placed || (placed->serial_no ? placed->serial_no->value() == serial_no : call.answered()));
  Require(call.answered() || !std::holds_alternative<Unknown>(outcome));
}

// The same for each entry, and an entry's order is placed without a number only when the basket was accepted.
void CheckBasketReply(const CallResult& call) {
  const BasketReply reply(call, kBasketSize, GetServiceLibrary());
  Require(reply.missing().size() <= kBasketSize);
  const bool accepted = call.answered() && std::holds_alternative<Placed>(reply.overall());
  for (std::size_t position = 1; position <= kBasketSize; ++position) {
    const TMltEntrReturnData* entry = reply.entries().Find(static_cast<std::int64_t>(position));
    const Outcome outcome = reply.OutcomeOf(position);
    const auto* placed = std::get_if<Placed>(&outcome);
    Require((entry && entry->iErrorCode == 0 && entry->iNewEntrustSerialNo > 0) == (placed && placed->serial_no));
    Require(!placed || (placed->serial_no ? placed->serial_no->value() == entry->iNewEntrustSerialNo : accepted));
  }
}

void ReadReplies(std::string_view text) {
  for (const std::int32_t code : {0, -1}) {
    const CallResult call{code, std::string(text)};
    CheckOrderReply(call);
    CheckBasketReply(call);
  }
}

void ReadSohPacket(std::string_view text) try {
  TUnPackEx packet;
  packet.SetBuffer(text);
  for (std::size_t section = 0;; ++section) {
    packet.SetSection(section);
    for (std::int32_t i = 0; i < packet.ColCount(); ++i) packet.FieldByName(packet.FieldNames(i)).AsInteger();
  }
} catch (const std::runtime_error&) {  // malformed
} catch (const std::out_of_range&) {   // no more sections, or no row
}

void ReadPush(std::string_view text) try {
  static const TTaskHostRecord host{};
  static TaskLog log("", -1);
  static TaskState task(host, 0, log);
  OnSubscribeDataReceived(task, text);
  Require(task.FEntrustMsgList.TakeAll() + task.FCmmtftrMsgList.TakeAll() <= 1);
} catch (const std::runtime_error&) {  // no SOH packet
}

void ReadBinaryPacket(std::string_view bytes) {
  TBiz2Unpacker packet(bytes);
  for (std::int32_t dataset = 0; dataset < packet.GetDatasetCount(); ++dataset) {
    for (packet.SelectDataset(dataset); !packet.Eof(); packet.Next()) {
      for (std::int32_t i = 0; i < packet.GetFieldCount(); ++i) {
        packet.FieldByKey(i)->AsString();
        packet.FieldByKey(i)->AsInteger();
      }
    }
  }
}

}  // namespace
}  // namespace reentrust

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace reentrust;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  TqvPackage(input).GetText();
  ReadReplies(input);
  ReadSohPacket(input);
  ReadPush(input);
  ReadBinaryPacket(input);
  return 0;
}
