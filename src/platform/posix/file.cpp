#include "platform/file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <tuple>

#include "platform/posix/descriptor.h"

namespace reentrust::platform {

void WriteFileAtomically(const std::filesystem::path& path, std::string_view contents) {
  const std::filesystem::path target = std::filesystem::weakly_canonical(path);  // a link stays a link
  std::string temporary = target.string() + ".XXXXXX";
  const Descriptor file(Checked(mkostemp(temporary.data(), O_CLOEXEC), "mkostemp"));
  try {
    if (struct stat old{}; stat(target.c_str(), &old) == 0) {
      std::ignore = fchown(file.get(), old.st_uid, old.st_gid);  // only a privileged writer may keep another's owner
      Checked(fchmod(file.get(), old.st_mode & ALLPERMS), "fchmod");
    }
    file.WriteAll(contents);
    Checked(fsync(file.get()), "fsync");
    Checked(rename(temporary.c_str(), target.c_str()), "rename");
  } catch (...) {
    unlink(temporary.c_str());
    throw;
  }
}

AppendFile::AppendFile(const std::filesystem::path& path) {
  int file = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (file < 0 && errno == ENOENT) {
    file = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    new_entry_in_ = path.parent_path();
  }
  handle_ = Checked(file, "open");
}

AppendFile::~AppendFile() { close(static_cast<int>(handle_)); }

void AppendFile::Append(std::string_view bytes) { WriteAll(static_cast<int>(handle_), bytes); }

void AppendFile::Sync() {
  Checked(fdatasync(static_cast<int>(handle_)), "fdatasync");
  if (new_entry_in_.empty()) return;
  SyncFolder(new_entry_in_);
  new_entry_in_.clear();
}

bool AppendFile::IsAt(const std::filesystem::path& path) const {
  struct stat open {
  }, named{};
  Checked(fstat(static_cast<int>(handle_), &open), "fstat");
  return stat(path.c_str(), &named) == 0 && named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

std::uint64_t AppendFile::Size() const {
  struct stat open {};
  Checked(fstat(static_cast<int>(handle_), &open), "fstat");
  return static_cast<std::uint64_t>(open.st_size);
}

void SyncFolder(const std::filesystem::path& folder) {
  const Descriptor entries(Checked(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), "open"));
  Checked(fsync(entries.get()), "fsync");
}

}  // namespace reentrust::platform
