#include "support/host_files.h"

#include "support/ini_file.h"
#include "support/text.h"

namespace reentrust {

using std::filesystem::path;

path ServerInfoPath(const path& executable) { return executable.parent_path() / "QvServerInfo.ini"; }

path ExeIniPath(const path& executable) { return path(executable).replace_extension(".ini"); }

std::string ReadExeIni(std::string_view section, std::string_view key, std::string_view fallback) {
  return TIniFile(ExeIniPath()).ReadString(section, key, fallback);
}

path GetConfigFileName(const path& executable) {
  const std::string upper = ToUpper(platform::PathToGbk(executable));
  const bool shared = Contains(upper, "BRAMBURY.EXE") || Contains(upper, "PROC");
  return shared ? ServerInfoPath(executable) : ExeIniPath(executable);
}

path CallLogIniPath(const path& executable) {
  const std::string name = HostName(executable);
  const bool shared = name == "brambury.exe" || name == "procbrambury.exe" || Contains(name, "lumbrisk");
  return shared ? ServerInfoPath(executable) : ExeIniPath(executable);
}

std::string HostName(const path& executable) { return ToLower(platform::PathToGbk(executable.filename())); }

}  // namespace reentrust
