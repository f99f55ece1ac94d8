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

}  // namespace reentrust::platform
