#include "support/write_log_ex.h"

#include <algorithm>

#include "platform/process.h"
#include "support/date_text.h"
#include "support/host_files.h"

namespace reentrust {
namespace {

constexpr std::chrono::milliseconds kCyclePause(10);
constexpr std::uint32_t kLevelReadMs = 10'000;
constexpr int kLinesPerWrite = 1000;
constexpr std::int32_t kQueryLevel = 5;

std::string BlankSessionId(std::string_view text) {
  constexpr std::string_view kOpening = "<vc_session_id>";
  std::string result(text);
  if (const std::size_t end = text.find("</vc_session_id>"); text.starts_with(kOpening) && end != text.npos) {
    result.replace(kOpening.size(), end - kOpening.size(), end - kOpening.size(), ' ');
  }
  return result;
}

bool IsQuery(std::string_view text) { return Contains(text, "select") && !Contains(text, "vc_select_sql"); }

}  // namespace

class TqvWriteLogEx::TWriteLogThread {
 public:
  TWriteLogThread(std::filesystem::path stem, double max_size_mb)
      : file_(std::move(stem), max_size_mb), thread_(kCyclePause, [this] { WriteQueued(); }) {}

  void Push(std::string line) { lines_.Push(std::move(line)); }

 private:
  void WriteQueued() {
    try {
      while (FillBuffer()) {
        file_.Append(buffer_);
        file_.Close();
        buffer_.clear();
      }
    } catch (const std::exception&) {
      // The buffer stays, and goes out ahead of newer lines in a later cycle.
    }
  }

  bool FillBuffer() {
    for (int count = 0; count < kLinesPerWrite; ++count) {
      const std::optional<std::string> line = lines_.Pop();
      if (!line) break;
      buffer_ += *line;
    }
    return !buffer_.empty();
  }

  TLogFile file_;
  TMyQueue<std::string> lines_;
  std::string buffer_;
  PeriodicThread thread_;
};

TqvWriteLogEx::TqvWriteLogEx(std::string_view name, std::string_view log_dir, double max_size_mb,
                             std::string_view ini_name)
    : target_(name, log_dir, max_size_mb),
      ini_(IsBlank(ini_name) ? CallLogIniPath() : platform::ExecutableFolder() / platform::GbkToPath(Trim(ini_name))) {
  ReadLevel();
  dispatcher_.emplace(kCyclePause, [this] {
    try {
      Dispatch();
    } catch (const std::exception&) {
      // A logger has nobody to tell; the next cycle goes on with the next record.
    }
  });
}

TqvWriteLogEx::~TqvWriteLogEx() = default;

void TqvWriteLogEx::WriteLog(std::string_view text, std::string_view file_key, std::int32_t level) {
  level = std::max(level, 0);
  const std::int32_t filter = log_level_;
  if (level > filter) return;
  const std::string shown = BlankSessionId(text);
  if (filter < kQueryLevel && IsQuery(shown)) return;
  pending_.Push({std::string(Trim(file_key)),
                 StrCat('[', platform::ProcessId(), ']', FormatDateTime("yyyy-MM-dd HH:mm:ss.zzz", platform::Now()),
                        '[', level, "][", platform::ThreadId(), "]: ", shown, "\r\n")});
}

void TqvWriteLogEx::ReadLevel() {
  log_level_ = ini_.ReadInteger("common", "LogLevel", 0);
  last_read_ = platform::TickCount();
}

void TqvWriteLogEx::Dispatch() {
  if (platform::TicksSince(last_read_) > kLevelReadMs) ReadLevel();
  while (std::optional<TLogMessage> message = pending_.Pop()) {
    const std::string& key = message->file_key;
    if (!writers_.Find(key)) {
      writers_.Add(key, std::make_unique<TWriteLogThread>(target_.Stem(key), target_.max_size_mb()));
    }
    (*writers_.Find(key))->Push(std::move(message->line));
  }
}

}  // namespace reentrust
