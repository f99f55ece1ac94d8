#pragma once

#include "support/text.h"
#include "support/write_log.h"

namespace reentrust {

// The task's four logs. A line is given as the parts that StrCat takes, which are joined only if it will be written.
// Any thread may write. An ordinary line never throws: one that memory cannot hold is dropped, and the host hears once.
class TaskLog {
 public:
  explicit TaskLog(std::string_view folder = "", std::int32_t level = TQvWriteLog::ConfiguredLevel())
      : FWriteLog("TTranReentrustTask", folder, 100.0, level) {}

  void WriteDetailLog(const auto&... parts) noexcept { Write("Detail", kDetailLevel, parts...); }

  // These go to the detail log as well.
  void WriteErrorLog(const auto&... parts) noexcept { WriteTwice("error", 0, parts...); }
  void WriteMsgLog(const auto&... parts) noexcept { WriteTwice("Msg", 1, parts...); }
  void WriteNatureLog(const auto&... parts) noexcept { WriteTwice("Nature", 1, parts...); }

  // Statements and reference rows: the detail log, one level further.
  void WriteTraceLog(const auto&... parts) noexcept { Write("Detail", kDetailLevel + 1, parts...); }

  // A line of the record, for an operator: to the error log whatever the level, tried again until it is written there,
  // and to the detail log as an ordinary line. Returns its number. Throws only when memory runs out.
  std::uint64_t WriteRecord(const auto&... parts) {
    const std::string text = StrCat(parts...);
    const std::uint64_t number = FWriteLog.WriteRecord(text, "error");
    Write("Detail", kDetailLevel, text);
    return number;
  }

  // See TQvWriteLog.
  std::uint64_t RecordsWritten() const { return FWriteLog.RecordsWritten(); }
  TQvWriteLog::Place Where(std::uint64_t record) const { return FWriteLog.Where(record); }
  void AwaitProgress(std::chrono::milliseconds timeout) const { FWriteLog.AwaitProgress(timeout); }
  bool AllOnRecord() const { return FWriteLog.AllOnRecord(); }
  bool AnyWithHost() const { return FWriteLog.AnyWithHost(); }
  bool RecordsFailing() const { return FWriteLog.RecordsFailing(); }
  bool MemoryRanOut() const { return FWriteLog.MemoryRanOut(); }
  void NoteMemoryRanOut() noexcept { FWriteLog.NoteMemoryRanOut(); }
  std::vector<TQvWriteLog::Loan> Lend() { return FWriteLog.Lend(); }

 private:
  static constexpr std::int32_t kDetailLevel = 5;

  void Write(std::string_view category, std::int32_t level, const auto&... parts) noexcept {
    if (!FWriteLog.Accepts(level)) return;
    try {
      FWriteLog.Write(StrCat(parts...), category, level);
    } catch (...) {
      FWriteLog.NoteMemoryRanOut();  // only the text's making throws
    }
  }

  void WriteTwice(std::string_view category, std::int32_t level, const auto&... parts) noexcept {
    if (!FWriteLog.Accepts(level)) return;
    try {
      const std::string text = StrCat(parts...);
      FWriteLog.Write(text, category, level);
      FWriteLog.Write(text, "Detail", kDetailLevel);
    } catch (...) {
      FWriteLog.NoteMemoryRanOut();
    }
  }

  TQvWriteLog FWriteLog;
};

}  // namespace reentrust
