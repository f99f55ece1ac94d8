// The blocks are anonymous memory files, found by name among the process's descriptors. Unlike an object under
// /dev/shm, such a file goes with its process even when that is killed, and a block may hold a database password.
#include "platform/shared_memory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/posix/descriptor.h"

namespace reentrust::platform {

SharedBlock::SharedBlock(const std::string& name, std::string_view contents) {
  Descriptor block(Checked(memfd_create(name.c_str(), MFD_CLOEXEC), "memfd_create"));
  Checked(fchmod(block.get(), S_IRUSR | S_IWUSR), "fchmod");
  block.WriteAll(contents);
  handle_ = block.Release();
}

SharedBlock::~SharedBlock() { close(static_cast<int>(handle_)); }

std::optional<std::string> ReadSharedBlock(const std::string& name, std::size_t limit) {
  const std::filesystem::path target = "/memfd:" + name + " (deleted)";
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code closed_meanwhile;
    if (std::filesystem::read_symlink(entry, closed_meanwhile) != target) continue;
    std::string bytes(limit, '\0');
    bytes.resize(Checked(pread(std::stoi(entry.path().filename()), bytes.data(), limit, 0), "pread"));
    return bytes;
  }
  return std::nullopt;
}

}  // namespace reentrust::platform
