// Stands in for the Tuxedo workstation client: it keeps a context for each thread, and talks to nobody.
#include <atomic>
#include <cstdlib>

#include "reentrust/libraries.h"

namespace {

constexpr long kNoContext = -2;
constexpr int kInvalidArgument = 4;

std::atomic<long> contexts_made;
// A tpinit on one thread gives no context to another, which has to take it over with tpsetctxt.
thread_local long current_context = kNoContext;
thread_local int last_error = 0;

}  // namespace

REENTRUST_EXPORT int REENTRUST_STDCALL tpinit(TPINIT* info) {
  if (!info || !(info->flags & TPMULTICONTEXTS)) {
    last_error = kInvalidArgument;
    return -1;
  }
  // The counter starts at 0, so the first context is 1; a repeated tpinit moves the thread to a
  // new number.
  current_context = ++contexts_made;
  return 0;
}

// Forgets the context for the calling thread alone: others that took the same number keep it.
REENTRUST_EXPORT int REENTRUST_STDCALL tpterm() {
  current_context = kNoContext;
  return 0;
}

REENTRUST_EXPORT char* REENTRUST_STDCALL tpalloc(const char*, const char*, long size) {
  return static_cast<char*>(std::calloc(size, 1));
}

REENTRUST_EXPORT void REENTRUST_STDCALL tpfree(char* buffer) { std::free(buffer); }

// A later success does not reset the error, so ask only after a call has failed.
REENTRUST_EXPORT int REENTRUST_STDCALL gettperrno() { return last_error; }

REENTRUST_EXPORT const char* REENTRUST_STDCALL tpstrerror(int error) { return error ? "invalid argument" : ""; }

REENTRUST_EXPORT int REENTRUST_STDCALL tpgetctxt(long* context, long) {
  *context = current_context;
  return 0;
}

REENTRUST_EXPORT int REENTRUST_STDCALL tpsetctxt(long context, long) {
  current_context = context;
  return 0;
}
