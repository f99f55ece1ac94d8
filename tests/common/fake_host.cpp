/*
 * Plays the host with a real window on the test's thread. OnMessage offers each message to
 * intercept first; if that gives no answer, it records status texts and user messages for the test
 * to inspect, and answers a request for the main handle with its own.
 */
#include "tests/common/fake_host.h"

#include "support/host_link.h"
#include "support/soh_packet.h"
#include "support/text.h"

namespace reentrust::test {

// window_ is declared first, so its handle exists when the shared block is named after it.
FakeHost::FakeHost(const std::string& connection_string)
    : window_([this](const platform::Message& message) { return OnMessage(message); }),
      connection_string_(StrCat(HOST_CONNECTION_STRING_BLOCK, handle()), connection_string + '\0') {
  application_.MainForm = handle();
  record = {.HostWnd = handle(), .TaskId = 42, .HostApplication = &application_, .TaskNo = 1};
  SetApplication(&application_);
}

// The module holds a pointer to application_, so it is withdrawn before the members go.
FakeHost::~FakeHost() { SetApplication(nullptr); }

std::intptr_t FakeHost::OnMessage(const platform::Message& message) {
  if (const auto answer = intercept ? intercept(message) : std::nullopt) return *answer;
  if (message.id == WM_HOST_STATUS) {
    const auto& block = *reinterpret_cast<const THostStatusBlock*>(message.wparam);
    statuses.push_back(StrCat(block.Kind, ' ', block.Text));
  } else if (message.id == platform::kCopyDataMessage) {
    TUnPackEx packet;
    // The packet starts after one leading byte.
    packet.SetBuffer(static_cast<const char*>(reinterpret_cast<const platform::CopyData*>(message.lparam)->data) + 1);
    auto& columns = user_messages.emplace_back();
    for (std::int32_t i = 0; i < packet.ColCount(); ++i) columns[packet.FieldNames(i)] = packet.Fields(i).AsString();
  }
  return message.id == WM_HOST_MAINHANDLE ? static_cast<std::intptr_t>(handle()) : 0;
}

}  // namespace reentrust::test
