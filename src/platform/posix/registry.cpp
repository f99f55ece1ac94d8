/*
 * Keeps registry values as files: a key's parts are folders, and a value is the first line of the
 * file with its name.
 */
#include "platform/registry.h"

#include <algorithm>
#include <fstream>

#include "platform/gbk.h"
#include "platform/process.h"

namespace reentrust::platform {

std::optional<std::string> ReadUserRegistry(const std::string& key, const std::string& name) {
  std::string folder = EnvironmentValue("XDG_CONFIG_HOME");
  if (folder.empty()) folder = EnvironmentValue("HOME") + "/.config";
  std::string path = GbkToUtf8(folder + "/reentrust/registry/" + key + "/" + name);
  // After the conversion, because the second byte of a GBK character can itself be 0x5C, the
  // backslash.
  std::ranges::replace(path, '\\', '/');

  std::ifstream file(path);
  if (!file) return std::nullopt;
  std::string line;
  std::getline(file, line);
  return Utf8ToGbk(line);
}

}  // namespace reentrust::platform
