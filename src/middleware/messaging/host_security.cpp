#include "middleware/messaging/host_security.h"

#include <stdexcept>

#include "platform/library.h"
#include "platform/process.h"
#include "reentrust/libraries.h"
#include "support/text.h"
#include "support/text_out.h"

namespace reentrust {
namespace {

template <typename Function>
std::string AskHost(const char* name) {
  const std::string host = platform::PathToGbk(platform::ExecutablePath().filename());
  const auto executable = platform::Library::Executable();
  if (!executable) throw std::runtime_error(StrCat("未找到文件", host));
  Function* function = executable->Find<Function>(name);
  if (!function) throw std::runtime_error(StrCat(host, "文件中未找到函数", name));

  std::string text;
  TextOut out = TextInto(text);
  function(&out);
  return text;
}

}  // namespace

std::string QuerySecurityLevel() { return AskHost<GetSecurityLevelFunction>("GetSecurityLevel"); }

std::string QueryCertFile() { return AskHost<GetCertFileFunction>("GetCertFile"); }

std::string QueryCertPass() { return AskHost<GetCertPassFunction>("GetCertPass"); }

}  // namespace reentrust
