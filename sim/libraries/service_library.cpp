// Stands in for the service-call library.
#include "platform/library.h"
#include "reentrust/libraries.h"
#include "support/text.h"
#include "support/text_out.h"
#include "trading_services.h"

namespace {

using namespace reentrust;

// Like the real library, this one cannot call from a thread without a Tuxedo context.
bool ThreadHasContext() {
  // Looked up once, at the first call, and kept even when null: every later call then finds no
  // context.
  static auto* const tpgetctxt = [] {
    const auto client = platform::Library::Load("wtuxws32.dll");
    return client ? client->Find<tpgetctxtFunction>("tpgetctxt") : nullptr;
  }();
  long context = 0;
  return tpgetctxt && tpgetctxt(&context, 0) >= 0 && context > 0;
}

}  // namespace

REENTRUST_EXPORT int32_t _CallServiceB(const char* service, const char* request, TextOut* reply, uint8_t, int32_t,
                                       int32_t) {
  const sim::Answer answer =
      ThreadHasContext() ? sim::Serve(service, request) : sim::Answer{-1, "the thread has no Tuxedo context"};
  Assign(reply, answer.text);
  return answer.code;
}

// Unlike _CallServiceB, this asks for no context, so it also serves a thread that never called
// tpinit.
REENTRUST_EXPORT int32_t _CallServiceE(const char* service, const char* request, TextOut* reply) {
  const sim::Answer answer = sim::Serve(service, request);
  Assign(reply, answer.text);
  return answer.code;
}

REENTRUST_EXPORT void qvGetCol(const char* line, int32_t column, char separator, TextOut* out) {
  const std::vector<std::string_view> columns = Split(line, separator);
  // Columns count from 1: of "a|b", column 2 is "b", while 0 and 3 give an empty text.
  Assign(out, column >= 1 && column <= std::ssize(columns) ? columns[column - 1] : "");
}

REENTRUST_EXPORT int32_t StrToIntNE(const char* text) { return ParseInt32(text).value_or(0); }
