/*
 * Offers fdatasync on standard output as a callable, once fstat has shown a regular file and one
 * trial sync has succeeded.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "output_sync.h"

namespace reentrust::sim {
namespace {

std::error_code Sync() {
  return fdatasync(STDOUT_FILENO) == 0 ? std::error_code() : std::error_code(errno, std::generic_category());
}

}  // namespace

Output::Sync StandardOutputSync() {
  struct stat status {};
  if (fstat(STDOUT_FILENO, &status) != 0 || !S_ISREG(status.st_mode) || Sync()) return {};
  return Sync;
}

}  // namespace reentrust::sim
