#include "middleware/service_call.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>

#include "platform/gbk.h"
#include "platform/library.h"
#include "platform/process.h"
#include "support/left_at_process_end.h"
#include "support/text_out.h"
#include "support/write_log_ex.h"

namespace reentrust {
namespace {

std::mutex log_mutex;
LeftAtProcessEnd<std::optional<TqvWriteLogEx>> call_log;  // its destructor waits for the log's threads

template <typename Function>
Function* Require(const platform::Library& library, const char* name) {
  Function* function = library.Find<Function>(name);
  if (!function) throw std::runtime_error(StrCat("DLL [ v5pubfunc.dll ] 函数 [ ", name, " ] 加载失败！"));
  return function;
}

ServiceLibrary BindServiceLibrary() {
  const auto library = platform::Library::Load("v5pubfunc.dll");
  if (!library) throw std::runtime_error("DLL [ v5pubfunc.dll ] 加载失败！");
  return {Require<CallServiceBFunction>(*library, "_CallServiceB"),
          Require<CallServiceEFunction>(*library, "_CallServiceE"), Require<qvGetColFunction>(*library, "qvGetCol"),
          Require<StrToIntNEFunction>(*library, "StrToIntNE")};
}

running_logFunction* BindTraceHook() {
  static std::mutex mutex;
  static running_logFunction* hook = nullptr;
  static int attempts_left = 3;

  const std::lock_guard lock(mutex);
  if (hook || attempts_left == 0) return hook;
  --attempts_left;
  const auto executable = platform::Library::Executable();
  if (!executable) {
    WriteCallServiceLog("[E] 框架加载失败");
    return nullptr;
  }
  hook = executable->Find<running_logFunction>("running_log");
  if (!hook) WriteCallServiceLog("[E] 框架链路跟踪库函数加载失败, 如未配置，请忽略该提示");
  return hook;
}

// Only the library's own call may have sent the request.
template <typename Function, typename... Arguments>
CallResult TracedCall(Function* ServiceLibrary::*function, const std::string& service, const std::string& request,
                      Arguments... arguments) {
  CallResult result;
  Function* call = nullptr;
  try {
    call = GetServiceLibrary().*function;
    TraceServiceCall(service);
  } catch (const std::exception& error) {
    throw NotSent(error.what());
  } catch (...) {
    throw NotSent("unknown exception");
  }
  TextOut reply = TextInto(result.reply);
  result.code = call(service.c_str(), request.c_str(), &reply, arguments...);
  return result;
}

}  // namespace

// Whole characters only: the text goes on to the host and the log.
NotSent::NotSent(std::string_view why) noexcept {
  std::size_t size = 0;
  while (size < why.size() && size + platform::CharSize(why, size) < sizeof what_)
    size += platform::CharSize(why, size);
  why.copy(what_, size);
}

const ServiceLibrary& GetServiceLibrary() {
  static const ServiceLibrary library = BindServiceLibrary();  // a throw leaves it to the next call
  return library;
}

CallResult TracedCallServiceB(const std::string& service, const std::string& request, std::uint8_t flag,
                              std::int32_t size, std::int32_t mode) {
  return TracedCall(&ServiceLibrary::CallServiceB, service, request, flag, size, mode);
}

CallResult TracedCallServiceE(const std::string& service, const std::string& request) {
  return TracedCall(&ServiceLibrary::CallServiceE, service, request);
}

void TraceServiceCall(const std::string& service) {
  static const std::string module_name = platform::PathToGbk(platform::ModulePath().filename());
  if (running_logFunction* running_log = BindTraceHook()) running_log(module_name.c_str(), nullptr, service.c_str());
}

void StartCallServiceLog() {
  const std::lock_guard lock(log_mutex);
  try {
    if (!*call_log) call_log->emplace("CallService", "", 200.0, "");
  } catch (const std::exception& error) {
    throw std::runtime_error(StrCat("服务调用日志的线程无法创建：", error.what()));
  }
}

void WriteCallServiceLog(std::string_view text) noexcept {
  try {
    const std::lock_guard lock(log_mutex);
    if (!*call_log) call_log->emplace("CallService", "", 200.0, "");
    (*call_log)->WriteLog(text, "", 0);
  } catch (...) {  // a log must not fail the call that it describes
  }
}

void ReleaseCallServiceLog() {
  const std::lock_guard lock(log_mutex);
  call_log->reset();
}

}  // namespace reentrust
