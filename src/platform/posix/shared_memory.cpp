// The blocks are anonymous memory files, found by name among the process's descriptors. Unlike an object under
// /dev/shm, such a file goes with its process even when that is killed, and a block may hold a database password.
#include "platform/shared_memory.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>

#include "platform/posix/descriptor.h"

namespace reentrust::platform {

SharedBlock::SharedBlock(const std::string& name, std::string_view contents) {
  Descriptor block(Checked(memfd_create(name.c_str(), MFD_CLOEXEC), "memfd_create"));
  Checked(fchmod(block.get(), S_IRUSR | S_IWUSR), "fchmod");
  block.WriteAll(contents);
  handle_ = block.Release();
}

SharedBlock::~SharedBlock() { close(static_cast<int>(handle_)); }

// The C library's listing, since the standard one allocates where it cannot throw, and ends the process when memory
// runs out.
std::optional<std::string> ReadSharedBlock(const std::string& name, std::size_t limit) {
  const std::string target = "/memfd:" + name + " (deleted)";
  const std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir("/proc/self/fd"), closedir);
  if (!folder) throw std::system_error(SystemError(errno), "opendir");
  char link[PATH_MAX];
  while (const dirent* entry = readdir(folder.get())) {
    const ssize_t size = readlinkat(dirfd(folder.get()), entry->d_name, link, sizeof link);  // -1: closed meanwhile
    if (size < 0 || std::string_view(link, static_cast<std::size_t>(size)) != target) continue;
    std::string bytes(limit, '\0');
    bytes.resize(Checked(pread(std::atoi(entry->d_name), bytes.data(), limit, 0), "pread"));
    return bytes;
  }
  return std::nullopt;
}

}  // namespace reentrust::platform
