// The subscriber's settings and its connection.
#include "middleware/subscribe.h"

#include <algorithm>
#include <random>
#include <stdexcept>
#include <utility>

#include "middleware/messaging/host_security.h"
#include "middleware/messaging/sdk.h"
#include "middleware/password.h"
#include "support/cipher/block.h"
#include "support/cipher/des_key.h"
#include "support/hex.h"
#include "support/host_files.h"
#include "support/host_log.h"
#include "support/ini_file.h"
#include "support/text.h"

namespace reentrust {
namespace {

constexpr std::int32_t kCertificateKeyType = 3;
constexpr std::int32_t kStatusTimeoutMs = 2000;
constexpr std::int32_t kConnectionLostCode = -100;
constexpr std::int32_t kUnusablePasswordCode = -101;

// The deployment's settings for the passwords that hold where the subscriber's own file gives none.
constexpr std::string_view kDefaultCertPassword = "DefaultCertPassword";
constexpr std::string_view kDefaultSslPassword = "DefaultSslPassword";

// No line of an ini file can hold this value.
constexpr std::string_view kAbsent = "\n";

std::string ReadSecuritySetting(std::string_view key, std::string_view fallback) {
  return TIniFile(ServerInfoPath()).ReadString(kSecuritySection, key, fallback);
}

std::string ReadSslPassword(const std::filesystem::path& file, std::string_view fallback) {
  return TIniFile(file).ReadString("SSL", "ssl_pass", ReadSecuritySetting(kDefaultSslPassword, fallback));
}

// What keeps the encrypted form out of the file, if anything. The password in the clear serves all the same.
std::string StoreEncrypted(const std::filesystem::path& file, std::string_view encrypted) {
  try {
    TIniFile(file).WriteString("SSL", "ssl_pass", encrypted);
    return {};
  } catch (const std::exception& error) {
    return StrCat(" stays in the clear: the file cannot be written (", error.what(), ")");
  }
}

bool Exists(const std::filesystem::path& file) {
  std::error_code unreachable;
  return std::filesystem::exists(file, unreachable);
}

std::string BesideExecutable(std::string_view name) {
  return StrCat(platform::PathToGbk(platform::ExecutableFolder() / ""), name);
}

// A separator at the very end begins no entry.
std::size_t CountServers(std::string_view servers) {
  const std::vector<std::string_view> entries = Split(servers, ';');
  return entries.size() - (entries.back().empty() ? 1 : 0);
}

std::string RandomName() {
  std::random_device random;
  return ToHex(ToBytes({random(), random(), random(), random()}));
}

}  // namespace

TSubscribe::TSubscribe()
    : ClientName(StrCat(Login_name, platform::ThreadId())), CertPwd(ReadSecuritySetting(kDefaultCertPassword, "")) {
  SetConfigFileName(ExeIniPath());
}

TSubscribe::~TSubscribe() {
  callbacks_.Detach();
  RunAndLogErrors("◆◆TSubscribe.Destroy :", [this] { Unsubscribe(""); });
  Disconnect();
}

void TSubscribe::SetConfigFileName(std::filesystem::path name) {
  config_file_name_ = std::move(name);
  password_pending_ = false;
  password_problem_.clear();
  if (!Exists(config_file_name_)) return;

  TIniFile ini(config_file_name_);
  CertFile = ini.ReadString("SSL", "ssl_file", "client.pfx");
  CertPwd = ReadSslPassword(config_file_name_, "");
  SafeLevel = ToLower(ini.ReadString("SSL", "ssl_level", "none"));
  Servers = ini.ReadString("MC", "MCADDR", "");
  if (SafeLevel != "ssl") return;
  try {
    LoadStoredPassword();
  } catch (const std::exception&) {
    CertPwd.clear();
    password_pending_ = true;
  }
}

void TSubscribe::LoadStoredPassword() {
  const std::string stored = ReadSslPassword(config_file_name_, kAbsent);
  if (stored == kAbsent) throw SecuritySettingError(ServerInfoPath(), kDefaultSslPassword, "a password");

  const std::string initial_key = CertFile.substr(CertFile.size() - std::min(CertFile.size(), kDerivedKeySize));
  CertPwd = stored;
  const StoredForm form = StoredFormOf(stored);
  std::string problem;
  if (form == StoredForm::kEncrypted) {
    CertPwd = DecryptPassword(kCertificateKeyType, initial_key, stored, EncryptMode::kIfEnabled);
  } else if (form == StoredForm::kClear) {
    const std::string encrypted = EncryptPassword(kCertificateKeyType, initial_key, stored, EncryptMode::kIfEnabled);
    // With encryption switched off, writing would only copy the default password here in the clear.
    if (encrypted != stored) problem = StoreEncrypted(config_file_name_, encrypted);
  } else if (IsEncryptEnabled()) {
    problem = form == StoredForm::kTooLong
                  ? " stays in the clear: only a password of at most 16 bytes is stored encrypted"
                  : " does not decrypt: its length makes it an encrypted one, and it is not hexadecimal";
  }
  if (!problem.empty()) password_problem_ = StrCat(SettingName(config_file_name_, "SSL", "ssl_pass"), problem);
}

// Once: an edit of the file mends it, not another try.
void TSubscribe::ReportPasswordProblem() {
  const std::string problem = std::exchange(password_problem_, {});
  if (problem.empty()) return;
  if (OnError) {
    OnError(kUnusablePasswordCode, problem);
  } else {
    WriteToHostLog(problem);
  }
}

void TSubscribe::Connect() {
  if (connected_) return;
  if (!message_) message_ = sdk::NewESBMessage();
  if (!config_) config_ = sdk::NewConfig();
  if (password_pending_) LoadStoredPassword();
  password_pending_ = false;
  ReportPasswordProblem();

  TakeHostSecurity();
  WriteToHostLog(StrCat("[增加]TSubscribe.Connect传入的sServer=[", Servers, "]   FSafeLevel[", SafeLevel,
                        "] FCertFile[", CertFile, "]"));
  if (SafeLevel == "ssl" && !CertFile.empty() && !Exists(platform::GbkToPath(CertFile))) {
    CertFile = BesideExecutable(CertFile);
  }

  if (config_) {
    Configure(*config_);
    connection_ = sdk::NewConnection(*config_);
  }
  if (!connection_) throw std::runtime_error("连接接口创建失败");
  if (connection_->BindCallback(callbacks_.for_connection()) != 0) throw std::runtime_error("连接初始化失败");
  TryServers();
}

void TSubscribe::TakeHostSecurity() {
  try {
    SafeLevel = QuerySecurityLevel();
    CertFile = QueryCertFile();
    CertPwd = QueryCertPass();
  } catch (const std::exception&) {
    SafeLevel = "none";
    CertFile.clear();
    CertPwd.clear();
    WriteToHostLog("未找到 GetSecurityLevel 函数, SafeLevel 设置为 none");
  }
}

void TSubscribe::Configure(IConfigInterface& config) const {
  const std::string default_log = platform::PathToGbk(std::filesystem::path("mclog") / "");
  const struct {
    const char* section;
    const char* key;
    std::string value;
  } settings[] = {
      {"r8sdk", "login_name", Login_name},
      {"r8sdk", "notify_port", "15151"},
      {"r8sdk", "servers", Servers},
      {"r8sdk", "send_queue_size", "2000"},
      {"r8sdk", "logdir", BesideExecutable(McLog.empty() ? default_log : McLog)},
      {"safe", "safe_level", SafeLevel},
      {"safe", "cert_file", CertFile},
      {"safe", "cert_pwd", CertPwd},
      {"mc", "client_name", ClientName},
      {"r8sdk", "if_error_log", ReadExeIni("r8sdk", "if_error_log", "1")},
      {"r8sdk", "if_sendRecv_log", ReadExeIni("r8sdk", "if_sendRecv_log", "0")},
      {"r8sdk", "writedata", ReadExeIni("r8sdk", "writedata", "0")},
  };
  for (const auto& [section, key, value] : settings) config.PutText(section, key, value.c_str());
}

// The connection has the whole list, and moves on to the next server by itself.
void TSubscribe::TryServers() {
  std::int32_t result = 0;
  for (std::size_t attempt = 1; attempt <= CountServers(Servers); ++attempt) {
    result = connection_->Open(ConnectTimeOut);
    if (result == 0) {
      connected_ = true;
      return WriteToHostLog(StrCat("[TSubscribe.Connect]在第", attempt, "次连接成功！"));
    }
    if (result < 0) WriteToHostLog(StrCat("[TSubscribe.Connect]第", attempt, "次连接失败！"));
  }
  if (result < 0) throw std::runtime_error("订阅连接失败: " + sdk::Text(connection_->ErrorText(result)));
}

SdkRef<CSubscribeInterface> TSubscribe::MakeSubscriber(const std::string& name, std::int32_t timeout_ms) {
  const std::string given = name.empty() ? RandomName() : name;
  return SdkRef<CSubscribeInterface>(
      connection_->MakeSubscriber(callbacks_.for_subscriber(), given.c_str(), timeout_ms, 256, 512));
}

bool TSubscribe::IsActive() {
  if (!connected_) return false;
  if (!status_subscriber_) status_subscriber_ = MakeSubscriber("", kStatusTimeoutMs);
  return status_subscriber_ && status_subscriber_->LinkState() == kLinkWorking;
}

void TSubscribe::Disconnect() {
  connected_ = false;
  subscriptions_.clear();
  subscriber_.reset();
  status_subscriber_.reset();
  if (connection_) connection_->Shut();
  connection_.reset();
}

void TSubscribe::Registered() {
  if (OnSubscribed) OnSubscribed("MC");
}

void TSubscribe::ConnectionLost() {
  if (!connected_) return;
  if (OnError) OnError(kConnectionLostCode, "连接异常断开");
  if (OnDisconnect) OnDisconnect();
}

}  // namespace reentrust
