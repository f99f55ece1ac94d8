// Hands the calls to two outside libraries back to the test program.
#include "reentrust/libraries.h"

namespace {

void (*log_handler)(const char*);
CallServiceEFunction* service_handler;

}  // namespace

REENTRUST_EXPORT void SetHandlers(void (*log)(const char*), CallServiceEFunction* service) {
  log_handler = log;
  service_handler = service;
}

REENTRUST_EXPORT void REENTRUST_STDCALL qvwritelog(const char* text, const char*, int32_t) { log_handler(text); }

REENTRUST_EXPORT int32_t _CallServiceE(const char* service, const char* request, TextOut* reply) {
  return service_handler(service, request, reply);
}

// Bound with the one above, and never called.
REENTRUST_EXPORT void _CallServiceB() {}
REENTRUST_EXPORT void qvGetCol() {}
REENTRUST_EXPORT void StrToIntNE() {}
