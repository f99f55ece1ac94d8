/*
 * Binds the host's log function when the first text is written and passes texts to it, filtering
 * by a level that is reread from the ini file.
 */
#include "support/host_log.h"

#include <stdexcept>

#include "platform/library.h"
#include "reentrust/libraries.h"
#include "support/host_files.h"
#include "support/ini_file.h"

namespace reentrust {
namespace {

qvwritelogFunction* BindHostLog() {
  const auto library = platform::Library::Load("pubfunmodel.dll");
  if (!library) throw std::runtime_error("pubfunmodel.dll不存在");
  auto* function = library->Find<qvwritelogFunction>("qvwritelog");
  if (!function) throw std::runtime_error("qvwritelog函数不存在");
  return function;
}

}  // namespace

void WriteToHostLogEx(std::int32_t level, const std::string& text) {
  static qvwritelogFunction* const qvwritelog = BindHostLog();  // a throw leaves it to the next call
  qvwritelog(text.c_str(), "", level);
}

std::int32_t GetLogLevel() { return TIniFile(GetConfigFileName()).ReadInteger("common", "LogLevel", 0); }

void LogIfLevel(std::int32_t level, const std::string& text) {
  // The level only filters: with LogLevel 2, a text of level 2 passes and one of 3 does not. What
  // passes is written at level 0.
  if (GetLogLevel() >= level) WriteToHostLog(text);
}

}  // namespace reentrust
