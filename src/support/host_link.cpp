/*
 * Carries requests and texts to the host by window messages, and reads what it publishes in shared
 * memory. A call goes either to the main form of the application given to SetApplication or to the
 * window in a task's host record. The main handle that the main form reports decides the route:
 * when it is nonzero, published texts come from shared blocks and a person's message leaves as
 * packed bytes; when it is 0, the host is handed pointers into this module's memory.
 * SetApplication must come before anything that asks for that handle.
 */
#include "support/host_link.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "platform/shared_memory.h"
#include "platform/window.h"
#include "support/soh_packet.h"
#include "support/text.h"

namespace reentrust {
namespace {

// Threads may read this while SetApplication replaces it. It is a bare pointer, so the application
// has to stay alive for as long as it is set.
std::atomic<const THostApplication*> host_application;

// The two ways in which a host publishes a text, and the words for a failure to fetch it.
struct PublishedText {
  const char* block;
  std::uint32_t fallback_message;
  const char* routine;
  const char* unreadable;
};

std::uintptr_t WParam(const void* pointer) { return reinterpret_cast<std::uintptr_t>(pointer); }
std::intptr_t LParam(const void* pointer) { return reinterpret_cast<std::intptr_t>(pointer); }

WindowHandle MainForm() {
  // One load serves both the test and the use, so a SetApplication(nullptr) on another thread
  // cannot slip in between.
  const THostApplication* application = host_application;
  if (!application || !platform::WindowExists(application->MainForm)) {
    throw std::runtime_error("the host has no main form");
  }
  return application->MainForm;
}

// Without a NUL, find gives npos, which erase would reject as out of range; min turns it into the
// size, and nothing is erased.
std::string UpToNul(std::string bytes) { return bytes.erase(std::min(bytes.find('\0'), bytes.size())); }

std::string ReadBlock(const PublishedText& source, std::intptr_t main_handle) {
  try {
    return UpToNul(platform::ReadSharedBlock(StrCat(source.block, main_handle), HOST_BLOCK_SIZE).value_or(""));
  } catch (const std::system_error&) {
    throw std::runtime_error(source.unreadable);
  }
}

std::string AskMainForm(const PublishedText& source) {
  std::string buffer(256, '\0');
  THostTextRecord record{0, static_cast<std::int32_t>(buffer.size()), buffer.data()};
  platform::Send(MainForm(), {source.fallback_message, 0, LParam(&record)});
  return UpToNul(buffer);
}

std::string Fetch(const PublishedText& source) {
  int step = 0;  // 0 asking for the main handle, 9 reading the block, 6 asking the main form
  // Stays -1 in the error text when the handle was never obtained, which sets that case apart from
  // a host that answered 0.
  std::intptr_t main_handle = -1;
  try {
    main_handle = static_cast<std::intptr_t>(GetMtMainHandle());
    step = main_handle != 0 ? 9 : 6;
    return main_handle != 0 ? ReadBlock(source, main_handle) : AskMainForm(source);
  } catch (const std::exception& error) {
    throw std::runtime_error(
        StrCat(source.routine, "异常[errno=", step, "][mtmainhandle=", main_handle, "]:", error.what()));
  }
}

// Packs one section of one row. Names and values come from the same table in two passes, so their
// order agrees. A value must hold no SOH, which would shift those after it; CountedTexts::Add
// replaces it in its texts.
std::string PackMessage(const TqvMsg& message) {
  const auto text = [](TCountedText counted) { return std::string(counted ? counted : ""); };
  const std::pair<const char*, std::string> columns[] = {
      {"MsgID", StrCat(message.MsgID)},
      {"MsgType", text(message.MsgType)},
      {"MsgSubType", text(message.MsgSubType)},
      {"MsgParameter", text(message.MsgParameter)},
      {"MsgContent", text(message.MsgContent)},
      {"MsgDate", text(message.MsgDate)},
      {"MsgTime", text(message.MsgTime)},
      {"MsgSender", text(message.MsgSender)},
      {"MsgSenderID", text(message.MsgSenderID)},
      {"MsgName", text(message.MsgName)},
      {"MsgImportant", text(message.MsgImportant)},
      {"Receiver", text(message.Receiver)},
      {"ReceiverID", text(message.ReceiverID)},
      {"MsgClientID", StrCat(message.MsgClientID)},
      {"MsgModeType", StrCat(message.MsgModeType)},
      {"MsgNo", StrCat(message.MsgNo)},
      {"MsgErrNo", StrCat(message.MsgErrNo)},
      {"MsgErrModule", text(message.MsgErrModule)},
      {"company_id", StrCat(message.company_id)},
      {"dept_id", StrCat(message.dept_id)},
  };
  TPackEx packet;
  packet.BeginSection(std::ssize(columns), 1);
  for (const auto& column : columns) packet.AddField(column.first);
  for (const auto& column : columns) packet.AddValue(column.second);
  return packet.Buffer();
}

}  // namespace

void SetApplication(const THostApplication* application) { host_application = application; }

WindowHandle GetMtMainHandle() { return static_cast<WindowHandle>(platform::Send(MainForm(), {WM_HOST_MAINHANDLE})); }

std::string GetConnectionString() {
  return Fetch({HOST_CONNECTION_STRING_BLOCK, WM_HOST_CONNSTR, "GetConnectionString", "ConnectionString is null"});
}

std::string GetMcAddress() {
  return Fetch({HOST_MC_ADDRESS_BLOCK, WM_HOST_MCADDR, "GetMcAddress", "McAddress is null"});
}

std::int32_t GetHostThreadCount(const TTaskHostRecord& host) {
  return static_cast<std::int32_t>(
      platform::Send(host.HostWnd, {WM_HOST_THREADCOUNT, static_cast<std::uintptr_t>(host.TaskId), 1}));
}

bool SendHostStatus(const TTaskHostRecord* host, StatusKind kind, const std::string& text, std::uint32_t record,
                    std::uint32_t in_file) {
  if (!host) return false;
  THostStatusBlock block{host, static_cast<std::int32_t>(kind), text.c_str(), record, in_file, {}};
  const std::optional<std::intptr_t> answer = platform::TrySend(host->HostWnd, {WM_HOST_STATUS, WParam(&block), 1});
  return answer && *answer != HOST_STATUS_PENDING;
}

TCountedText CountedTexts::Add(std::string_view text) {
  if (text.empty()) return nullptr;
  const TCountedTextHeader header{-1, static_cast<std::int32_t>(text.size())};
  // A deque does not move its elements when it grows at the end, so pointers handed out earlier
  // stay good, even into a short text kept inside its std::string.
  std::string& block = blocks_.emplace_back(sizeof header, '\0');
  std::memcpy(block.data(), &header, sizeof header);
  for (const char byte : text) block += byte == kSoh || byte == '\0' ? ' ' : byte;
  // Taken after the last byte is added, since growth may move the block. For "abc" the header
  // holds length 3, and the result points to the "a" just behind it.
  return block.c_str() + sizeof header;
}

void SendMsgToHost(const TTaskHostRecord& host, const TqvMsg& message) {
  if (const WindowHandle main_handle = GetMtMainHandle()) {
    SendCopyData(main_handle, PackMessage(message), "2");
  } else {
    // Pointers go to the window as they are, which works only inside one process and while Send
    // waits.
    THostUserMsgBlock block{&host};
    platform::Send(host.HostWnd, {WM_HOST_USERMSG, WParam(&block), LParam(&message)});
  }
}

void SendCopyData(WindowHandle window, std::string_view body, std::string_view prefix) {
  const std::string payload = StrCat(prefix, body);
  // The size counts the NUL: prefix "2" and body "abc" make 5 bytes.
  const platform::CopyData data{0, static_cast<std::uint32_t>(payload.size() + 1), payload.c_str()};
  platform::Send(window, {platform::kCopyDataMessage, 0, LParam(&data)});
}

}  // namespace reentrust
