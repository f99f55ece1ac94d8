// The module's side of the conversation with its host. Any thread may call these; each waits for the host's answer.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "reentrust/messages.h"

namespace reentrust {

enum class StatusKind : std::int32_t {
  kThread = 5,  // a thread starts or ends
  kError = 6,
  kFailure = 7,  // of a subscription, of packing or of a service
  kHint = 8,
};

// Makes `application` the one whose main form is asked below; null for none.
void SetApplication(const THostApplication* application);

// 0 when the host has no main handle. Throws when it has no main form.
WindowHandle GetMtMainHandle();

// Empty when the host publishes none. An error names the step at which it arose.
std::string GetConnectionString();
std::string GetMcAddress();

std::int32_t GetHostThreadCount(const TTaskHostRecord& host);

// Whether the host has taken the text: its window answered, and not with HOST_STATUS_PENDING. `record` is the number of
// a line of the record, or 0; `in_file` the number up to which every line of the record is in the error log on the
// disk. Without a host, false.
bool SendHostStatus(const TTaskHostRecord* host, StatusKind kind, const std::string& text, std::uint32_t record = 0,
                    std::uint32_t in_file = 0);

// Holds the texts that a TqvMsg points to.
class CountedTexts {
 public:
  // The result lives as long as this object. SOH and NUL become blanks: either would cut the message short.
  TCountedText Add(std::string_view text);

 private:
  std::deque<std::string> blocks_;
};

// Hands the host a message to deliver to a person.
void SendMsgToHost(const TTaskHostRecord& host, const TqvMsg& message);

// Sends prefix, body and a NUL as copy-data.
void SendCopyData(WindowHandle window, std::string_view body, std::string_view prefix);

}  // namespace reentrust
