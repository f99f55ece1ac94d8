#include "support/log_file.h"

#include <system_error>

#include "platform/process.h"
#include "support/date_text.h"
#include "support/text.h"

namespace reentrust {
namespace {

constexpr std::uint32_t kSizeCheckMs = 60'000;
constexpr double kBytesPerMb = 1024 * 1024;

}  // namespace

LogTarget::LogTarget(std::string_view name, std::string_view folder, double max_size_mb)
    : name_(IsBlank(name) ? "WriteLog" : Trim(name)),
      folder_(IsBlank(folder) ? platform::ExecutableFolder() / "Logs" : platform::GbkToPath(Trim(folder))),
      max_size_mb_(max_size_mb) {
  std::error_code shows_at_first_write;
  std::filesystem::create_directories(folder_, shows_at_first_write);
}

std::filesystem::path LogTarget::Stem(std::string_view category) const {
  return folder_ / platform::GbkToPath(IsBlank(category) ? name_ : StrCat(name_, '_', Trim(category)));
}

void TLogFile::Append(std::string_view bytes, const platform::DateTime& today, platform::Tick now) {
  AppendLocked(bytes, today, now);
  file_->Unlock();
}

bool TLogFile::AppendAndKeep(std::string_view bytes, const platform::DateTime& today, platform::Tick now) {
  AppendLocked(bytes, today, now);
  try {
    if (std::optional<std::filesystem::path> folder = file_->Sync(); folder && !unsynced_folder_told_) {
      unsynced_folder_ = std::move(folder);
      unsynced_folder_told_ = true;
    }
    if (file_->IsAt(PathWith(".log"))) {
      file_->Unlock();
      return true;
    }
  } catch (const std::system_error& error) {
    CutAndClose();  // a failed sync may have lost pages that are written again now
    throw std::system_error(error.code(), Name());
  } catch (...) {
    CutAndClose();  // memory: the same bytes come again
    throw;
  }
  CutAndClose();  // the bytes go to the file at the path
  return false;
}

void TLogFile::AppendLocked(std::string_view bytes, const platform::DateTime& today, platform::Tick now) {
  try {
    CutOwed();
    if (std::string date = FormatDateTime("yyyy-MM-dd", today); date != date_) {
      Close();
      date_ = std::move(date);
      sequence_ = 1;
    }
    if (!last_check_ || now - *last_check_ > kSizeCheckMs) {
      RotateIfFull();
      last_check_ = now;
    }
    platform::AppendFile& file = Opened();
    file.Lock();
    before_append_ = file.Size();
    try {
      file.Append(bytes);
    } catch (const std::system_error&) {
      CutBack();
      throw;
    }
  } catch (const std::system_error& error) {
    Close();
    throw std::system_error(error.code(), Name());
  }
}

void TLogFile::Close() noexcept {
  if (!cut_owed_) file_.reset();
}

std::string TLogFile::Name() const { return platform::PathToGbk(PathWith(".log")); }

std::filesystem::path TLogFile::PathWith(std::string_view suffix) const {
  return std::filesystem::path(stem_) += StrCat('_', date_, suffix);
}

platform::AppendFile& TLogFile::Opened() {
  if (file_) return *file_;
  std::filesystem::create_directory(stem_.parent_path());  // one deleted
  return file_.emplace(PathWith(".log"));
}

void TLogFile::RotateIfFull() {
  // Not the size at the path, which Windows may leave stale while the file is open. On Linux the file may have moved.
  if (static_cast<double>(Opened().Size()) <= max_size_mb_ * kBytesPerMb) return;
  Close();
  std::error_code error;
  std::filesystem::path aside;
  do {
    aside = PathWith(StrCat('_', sequence_++, ".log"));
  } while (std::filesystem::exists(aside, error));
  std::filesystem::rename(PathWith(".log"), aside, error);  // if this fails, writing goes on in the full file
}

void TLogFile::CutOwed() {
  if (!cut_owed_) return;
  file_->CutTo(before_append_);
  cut_owed_ = false;
  Close();  // as after a cut that did not fail
}

void TLogFile::CutAndClose() noexcept {
  CutBack();
  Close();
}

void TLogFile::CutBack() noexcept {
  try {
    file_->CutTo(before_append_);
    file_->Unlock();
  } catch (const std::system_error&) {
    cut_owed_ = true;
  }
}

}  // namespace reentrust
