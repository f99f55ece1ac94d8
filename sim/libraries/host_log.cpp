// Stands in for the host's log library: each text goes to Logs/Host_DATE.log beside the executable.
#include <mutex>

#include "reentrust/libraries.h"
#include "support/date_text.h"
#include "support/log_file.h"
#include "support/text.h"

REENTRUST_EXPORT void REENTRUST_STDCALL qvwritelog(const char* text, const char*, int32_t level) {
  using namespace reentrust;
  static const LogTarget target("Host", "", 100.0);
  static TLogFile file(target.Stem(""), target.max_size_mb());
  static std::mutex mutex;

  const std::lock_guard lock(mutex);
  try {
    file.Append(StrCat(FormatDateTime("HHmmss.zzz", platform::Now()), '[', level, "]: ", text, "\r\n"));
  } catch (const std::exception&) {
    // The caller has no use for the trouble of a log.
  }
}
