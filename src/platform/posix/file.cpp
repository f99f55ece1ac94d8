/*
 * Replaces whole files and appends to open ones, with the steps that put the bytes on the disk. A
 * replacement is written to a temporary file, which is renamed over the target once it is synced.
 * An AppendFile works on one descriptor, held from constructor to destructor, and its bytes count
 * as kept once Sync returns.
 */
#include "platform/file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <tuple>

#include "platform/posix/descriptor.h"

namespace reentrust::platform {

void WriteFileAtomically(const std::filesystem::path& path, std::string_view contents) {
  const std::filesystem::path target = std::filesystem::weakly_canonical(path);  // a link stays a link
  // Beside the target, since rename cannot cross file systems.
  std::string temporary = target.string() + ".XXXXXX";
  const Descriptor file(Checked(mkostemp(temporary.data(), O_CLOEXEC), "mkostemp"));
  try {
    if (struct stat old{}; stat(target.c_str(), &old) == 0) {
      std::ignore = fchown(file.get(), old.st_uid, old.st_gid);  // only a privileged writer may keep another's owner
      // After fchown, which may clear the set-user-ID and set-group-ID bits that this restores.
      Checked(fchmod(file.get(), old.st_mode & ALLPERMS), "fchmod");
    }
    file.WriteAll(contents);
    // Before the rename: otherwise a crash could leave the target's name on a file whose bytes
    // never reached the disk.
    Checked(fsync(file.get()), "fsync");
    Checked(rename(temporary.c_str(), target.c_str()), "rename");
  } catch (...) {
    unlink(temporary.c_str());
    throw;
  }
}

namespace {

// Returns once the folder's entries are on the disk; false when the folder cannot be opened, as one that may be passed
// but not read.
bool SyncFolder(const std::filesystem::path& folder) {
  const Descriptor entries(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (entries.get() < 0) return false;
  Checked(fsync(entries.get()), "fsync");
  return true;
}

}  // namespace

AppendFile::AppendFile(const std::filesystem::path& path)
    : unsynced_folder_(std::filesystem::absolute(path).parent_path()) {
  handle_ = Checked(open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644), "open");
}

AppendFile::~AppendFile() { close(static_cast<int>(handle_)); }

void AppendFile::Append(std::string_view bytes) { WriteAll(static_cast<int>(handle_), bytes); }

void AppendFile::Lock() {
  while (flock(static_cast<int>(handle_), LOCK_EX) != 0) {
    // A signal can interrupt the wait, which then starts again.
    if (errno != EINTR) throw std::system_error(SystemError(errno), "flock");
  }
}

void AppendFile::Unlock() noexcept { flock(static_cast<int>(handle_), LOCK_UN); }

std::optional<std::filesystem::path> AppendFile::Sync() {
  Checked(fdatasync(static_cast<int>(handle_)), "fdatasync");
  if (unsynced_folder_.empty()) return std::nullopt;
  std::optional<std::filesystem::path> unopened;
  for (const std::filesystem::path& folder : {unsynced_folder_, unsynced_folder_.parent_path()}) {
    if (!SyncFolder(folder) && !unopened) unopened = folder;
  }
  // Not reached when a folder's fsync throws, so the next Sync tries both folders again.
  unsynced_folder_.clear();
  return unopened;
}

void AppendFile::CutTo(std::uint64_t size) {
  Checked(ftruncate(static_cast<int>(handle_), static_cast<off_t>(size)), "ftruncate");
}

bool AppendFile::IsAt(const std::filesystem::path& path) {
  struct stat open {
  }, named{};
  Checked(fstat(static_cast<int>(handle_), &open), "fstat");
  // Device and inode together identify a file, so a new file under the old name gives false, as
  // does a path that stat cannot follow.
  return stat(path.c_str(), &named) == 0 && named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

std::uint64_t AppendFile::Size() const {
  struct stat open {};
  Checked(fstat(static_cast<int>(handle_), &open), "fstat");
  return static_cast<std::uint64_t>(open.st_size);
}

}  // namespace reentrust::platform
