#include "support/write_log.h"

#include "platform/process.h"
#include "support/date_text.h"
#include "support/host_files.h"
#include "support/ini_file.h"

namespace reentrust {
namespace {

using namespace std::chrono_literals;

constexpr int kMaxTries = 20;
constexpr std::string_view kOwnCategory = "WriteLogError";

}  // namespace

std::int32_t TQvWriteLog::ConfiguredLevel() {
  return TIniFile(ServerInfoPath()).ReadInteger("WriteLog", "LogLevel", 0);
}

TQvWriteLog::TQvWriteLog(std::string_view name, std::string_view dir, double max_size_mb, std::int32_t log_level)
    : log_level_(log_level), target_(name, dir, max_size_mb), writer_(100ms, [this] { WriteQueued(); }) {}

void TQvWriteLog::Write(std::string_view text, std::string_view category, std::int32_t level) {
  if (!Accepts(level)) return;
  pending_.Push({std::string(Trim(category)), StrCat(FormatDateTime("HHmmss.zzz", platform::Now()), '[', level, "][",
                                                     platform::ThreadId(), "]: ", Trim(text), "\r\n")});
}

void TQvWriteLog::WriteQueued() {
  while (std::optional<TLogMessage> message = pending_.Pop()) {
    try {
      Append(*message);
    } catch (const std::exception& error) {
      if (++message->retries < kMaxTries && writer_.Pause(10ms)) {
        pending_.Push(std::move(*message));
      } else if (message->category != kOwnCategory) {
        Write(StrCat("WriteLog失败:", error.what()), kOwnCategory, 0);
      }
    }
  }
}

void TQvWriteLog::Append(const TLogMessage& message) {
  if (!files_.Find(message.category)) {
    files_.Add(message.category, std::make_unique<TLogFile>(target_.Stem(message.category), target_.max_size_mb()));
  }
  (*files_.Find(message.category))->Append(message.line);
}

}  // namespace reentrust
