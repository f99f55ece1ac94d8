// Calls to the trading services through the service-call library. Any thread may call these.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "reentrust/libraries.h"

namespace reentrust {

struct ServiceLibrary {
  CallServiceBFunction* CallServiceB;
  CallServiceEFunction* CallServiceE;
  qvGetColFunction* qvGetCol;
  StrToIntNEFunction* StrToIntNE;
};

// Binds the library on first use. Throws, naming what is missing.
const ServiceLibrary& GetServiceLibrary();

// A call that failed before its request reached the service-call library: nothing was sent. Its text is a copy, so
// that making it needs no memory.
class NotSent : public std::exception {
 public:
  explicit NotSent(std::string_view why) noexcept;
  const char* what() const noexcept override { return what_; }

 private:
  char what_[256] = {};
};

struct CallResult {
  std::int32_t code = 0;
  std::string reply;  // the service's answer, or the failure text

  bool answered() const { return code == 0; }
};

// These tell the host's trace hook, then call the service in the calling thread's Tuxedo context. The last three
// arguments are the library's own business. Whatever fails before the library is called throws NotSent.
CallResult TracedCallServiceB(const std::string& service, const std::string& request, std::uint8_t flag,
                              std::int32_t size, std::int32_t mode);
CallResult TracedCallServiceE(const std::string& service, const std::string& request);

// Calls the host's optional export running_log. After three attempts to find it, it is given up.
void TraceServiceCall(const std::string& service);

// Starts the log "CallService" and its threads, unless it has started. Throws, saying which could not be made.
void StartCallServiceLog();

// Writes to that log, starting it if need be. Never throws: a line that cannot be written is dropped.
void WriteCallServiceLog(std::string_view text) noexcept;

// Ends that log's threads. The task's destructor calls it, because nothing may wait for a thread while the library
// unloads.
void ReleaseCallServiceLog();

}  // namespace reentrust
