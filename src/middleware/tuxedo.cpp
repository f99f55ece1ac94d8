#include "middleware/tuxedo.h"

#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "middleware/service_call.h"
#include "platform/gbk.h"
#include "platform/library.h"
#include "support/text.h"

namespace reentrust {
namespace {

using platform::Library;

constexpr const char* kClientLibrary = "wtuxws32.dll";
constexpr const char* kClientMissing = "找不到文件wtuxws32.dll, 请确认是否已经安装Tuxedo客户端!";
constexpr long kInitBufferSize = 256;
static_assert(sizeof(TPINIT) <= kInitBufferSize);

struct Identity {
  std::string user_name;
  std::string client_name;
};

Identity ClientIdentity() {
  static std::mutex mutex;
  static Identity identity;

  const std::lock_guard lock(mutex);
  if (identity.client_name.empty()) {
    identity = {StrCat(platform::ProcessId(), ':', platform::PathToGbk(platform::ExecutablePath().filename())),
                GetComputerLocalIP()};
  }
  return identity;
}

// Copies as many whole characters as a name field takes.
void SetName(char* field, std::string_view text) {
  field[LeadingChars(text, TUXEDO_NAME_LENGTH).copy(field, TUXEDO_NAME_LENGTH)] = '\0';
}

int Init(const TuxedoClient& client, TPINIT& info, int tries) {
  int result;
  try {
    result = client.tpinit(&info);
  } catch (const std::exception&) {
    result = -99;
  }
  for (int made = 1; result < 0 && made < tries; ++made) {
    result = client.tpinit(&info);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return result;
}

std::string InitFailure(const TuxedoClient& client) {
  const int error = client.gettperrno ? client.gettperrno() : 0;
  const char* text = client.tpstrerror ? client.tpstrerror(error) : nullptr;
  return StrCat("服务初始化失败(TPInit)!\r\n错误号:", error, text ? platform::ForeignToGbk(text) : "");
}

}  // namespace

TuxedoClient BindTuxedo(std::string_view host_name) {
  const std::optional<Library> library = Library::Load(kClientLibrary);
  if (!library) {
    if (InSet(host_name, ",quarnel.exe,ostrivo.exe,zeltwick.exe,")) throw std::runtime_error(kClientMissing);
    return {};
  }
  const auto contexts = Library::LiesBesideExecutable(kClientLibrary) ? library : Library::Load("libwsc.dll");
  return {library->Find<tpinitFunction>("tpinit"),
          library->Find<tptermFunction>("tpterm"),
          library->Find<tpallocFunction>("tpalloc"),
          library->Find<tpfreeFunction>("tpfree"),
          library->Find<gettperrnoFunction>("gettperrno"),
          library->Find<tpstrerrorFunction>("tpstrerror"),
          contexts ? contexts->Find<tpgetctxtFunction>("tpgetctxt") : nullptr,
          contexts ? contexts->Find<tpsetctxtFunction>("tpsetctxt") : nullptr};
}

std::optional<std::string> TuxInitEx(const TuxedoClient& client, int tries) {
  if (!client.tpterm || !client.tpalloc || !client.tpinit || !client.tpfree) throw std::runtime_error(kClientMissing);
  client.tpterm();
  const std::unique_ptr<char, tpfreeFunction*> buffer(client.tpalloc("TPINIT", nullptr, kInitBufferSize),
                                                      client.tpfree);
  if (!buffer) return InitFailure(client);

  TPINIT& info = *reinterpret_cast<TPINIT*>(buffer.get());
  const Identity identity = ClientIdentity();
  SetName(info.usrname, identity.user_name);
  SetName(info.cltname, identity.client_name);
  SetName(info.passwd, platform::EnvironmentValue("TUXEDO_PASS"));
  info.flags = TPMULTICONTEXTS;
  if (Init(client, info, tries) < 0) return InitFailure(client);
  return std::nullopt;
}

std::string GetComputerLocalIP() {
  try {
    return QueryLocalIP(platform::EnvironmentValue("v58_ip6") == "1" ? 6 : 4);
  } catch (const std::exception& error) {
    WriteCallServiceLog(StrCat("[GetComputerLocalIP] 函数调用异常：", platform::ErrorText(error)));
    return "0.0.0.0";
  }
}

std::string QueryLocalIP(int family) {
  const std::optional<Library> library = Library::Load("vc_ssh_ext_lib.dll");
  if (!library) throw std::runtime_error("DLL [ vc_ssh_ext_lib.dll ] 加载失败！");
  auto* get_ip = library->Find<get_ipFunction>("get_ip");
  if (!get_ip) throw std::runtime_error("DLL [ vc_ssh_ext_lib.dll ] 函数 [ get_ip ] 加载失败！");
  char address[GET_IP_BUFFER_SIZE + 1] = {};
  char second[GET_IP_BUFFER_SIZE] = {};
  get_ip(family, address, second);
  return address;
}

}  // namespace reentrust
