// What the two file loggers share.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/clock.h"
#include "platform/file.h"

namespace reentrust {

// Where a logger's files go, and how large they may grow.
class LogTarget {
 public:
  // A blank name means "WriteLog", and a blank folder "Logs" beside the executable. Creates the folder.
  LogTarget(std::string_view name, std::string_view folder, double max_size_mb);

  // The start of the paths of a category's files: FOLDER/NAME_CATEGORY, or FOLDER/NAME without a category.
  std::filesystem::path Stem(std::string_view category) const;

  double max_size_mb() const { return max_size_mb_; }

 private:
  std::string name_;
  std::filesystem::path folder_;
  double max_size_mb_;
};

// The daily files STEM_DATE.log. At most once a minute, a file past the size limit moves to STEM_DATE_N.log. One thread
// at a time.
//
// The file holds only whole appends: an append that fails, or is not kept, is cut back to where the file stood
// before it, so that the same bytes can be appended again. Other writers, in this process or another, may share the
// file: from before an append measures the file until its bytes are kept or cut, it holds the file's lock, so that a
// cut takes only bytes that it wrote. Where the cut fails, the lock stays held and the next Append cuts first, or
// throws.
class TLogFile {
 public:
  TLogFile(std::filesystem::path stem, double max_size_mb) : stem_(std::move(stem)), max_size_mb_(max_size_mb) {}

  // Appends to the file of `today`, which then stays open, and makes its folder when that is gone. Throws unless every
  // byte was written.
  void Append(std::string_view bytes, const platform::DateTime& today = platform::Now(),
              platform::Tick now = platform::TickCount());

  // Appends as Append does, and returns true once the bytes are on the disk, in the file that the path names, and the
  // names that lead there are on the disk too. False when the path no longer leads to the file written, as when its
  // folder was deleted or it was replaced: the bytes are cut from that file, which is closed, and the next append
  // opens the path again. Throws, with the bytes cut, when the disk does not take them. It syncs the file, and after
  // each open the folder and the one above too.
  bool AppendAndKeep(std::string_view bytes, const platform::DateTime& today = platform::Now(),
                     platform::Tick now = platform::TickCount());

  // Once for this file: a folder on the way to it that could not be opened to be synced, whose names are left to the
  // system.
  std::optional<std::filesystem::path> TakeUnsyncedFolder() { return std::exchange(unsynced_folder_, std::nullopt); }

  // Closes the file, unless a cut is owed.
  void Close() noexcept;

  // The path of the present file.
  std::string Name() const;

 private:
  std::filesystem::path PathWith(std::string_view suffix) const;
  platform::AppendFile& Opened();
  // Appends, holding the file's lock, and leaves it held; throws, with nothing appended and the lock let go.
  void AppendLocked(std::string_view bytes, const platform::DateTime& today, platform::Tick now);
  void RotateIfFull();
  void CutOwed();
  void CutBack() noexcept;
  void CutAndClose() noexcept;

  std::filesystem::path stem_;
  double max_size_mb_;
  std::string date_;
  int sequence_ = 1;
  std::optional<platform::Tick> last_check_;
  std::optional<platform::AppendFile> file_;
  std::uint64_t before_append_ = 0;  // the size of the open file before the last Append
  bool cut_owed_ = false;
  std::optional<std::filesystem::path> unsynced_folder_;
  bool unsynced_folder_told_ = false;
};

}  // namespace reentrust
