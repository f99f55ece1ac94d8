#include "middleware/password.h"

#include <system_error>

#ifdef __linux__
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

#include "platform/file.h"
#include "platform/gbk.h"
#include "support/cipher/des_key.h"
#include "support/cipher/sm4.h"
#include "support/host_files.h"
#include "support/text.h"
#include "tests/subscriber/surroundings.h"

namespace reentrust::test {
namespace {

using namespace testing;
using enum EncryptMode;

const std::string kUnderDes = "CD45237DAE1144C78FCD460F7FDCA674";
const std::string kUnderSm4 = "b9b79810229da8701b820ea60f57bd33e606842a50c721610376701618fd7652";

std::string Encrypt(const std::string& text, EncryptMode mode = kAlways) {
  return EncryptPassword(0, "client.pfx", text, mode);
}

std::string Decrypt(const std::string& text, EncryptMode mode = kAlways) {
  return DecryptPassword(0, "client.pfx", text, mode);
}

// Keeps everyone from replacing a file while it exists: a read-only file in a read-only folder binds all but a
// privileged user, and Linux's immutable flag binds that one too.
class Unwritable {
 public:
  explicit Unwritable(std::filesystem::path file) : file_(std::move(file)) {
    SetWritable(false);
    try {
      platform::WriteFileAtomically(file_, FileContents(file_));
    } catch (const std::system_error&) {
      holds_ = true;
    }
  }
  ~Unwritable() { SetWritable(true); }
  Unwritable(const Unwritable&) = delete;
  Unwritable& operator=(const Unwritable&) = delete;

  // Whether this user and this file system allow it.
  bool Holds() const { return holds_; }

 private:
  // An immutable file refuses a change of its permissions.
  void SetWritable(bool writable) const {
    using std::filesystem::perm_options;
    if (writable) SetImmutable(false);
    std::error_code ignored;
    for (const std::filesystem::path& path : {file_, file_.parent_path()}) {
      std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                   writable ? perm_options::add : perm_options::remove, ignored);
    }
    if (!writable) SetImmutable(true);
  }

  void SetImmutable([[maybe_unused]] bool immutable) const {
#ifdef __linux__
    const int file = open(file_.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return;
    int flags = 0;
    if (ioctl(file, FS_IOC_GETFLAGS, &flags) == 0) {
      flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
      ioctl(file, FS_IOC_SETFLAGS, &flags);  // refused to one without the privilege, who is bound already
    }
    close(file);
#endif
  }

  std::filesystem::path file_;
  bool holds_ = false;
};

using Password = Surroundings;

TEST_F(Password, TheServerIsAskedUntilItHasChosen) {
  for (const CallResult& no_choice : {CallResult{-1, "<IsAllow>1</IsAllow>"}, CallResult{0, "<Other>1</Other>"},
                                      CallResult{0, "<IsAllow>-1</IsAllow>"}}) {
    server_answer_ = no_choice;
    EXPECT_EQ(Encrypt("secret"), kUnderDes) << no_choice.reply;
  }
  for (const char* answer : {"<IsAllow>1</IsAllow>", "<IsAllow>0</IsAllow>"}) {
    server_answer_ = {0, answer};
    EXPECT_EQ(Encrypt("secret"), kUnderSm4);
  }
  EXPECT_EQ(services_called_.Texts(), std::vector<std::string>(4, "svc_Checkgm"));
}

TEST_F(Password, AnAnswerThatIsNoNumberMeansDesForGood) {
  for (const char* answer : {"<IsAllow>yes</IsAllow>", "<IsAllow>1</IsAllow>"}) {
    server_answer_ = {0, answer};
    EXPECT_EQ(Encrypt("secret"), kUnderDes);
  }
}

TEST_F(Password, TheStoredTextTellsTheCipher) {
  EXPECT_EQ(Decrypt(kUnderDes), "secret");
  EXPECT_EQ(Decrypt(kUnderSm4), "secret");
  EXPECT_EQ(Decrypt("  "), "");
  EXPECT_THAT(services_called_.Texts(), IsEmpty());

  EXPECT_EQ(ErrorOf([] { Decrypt(std::string(20, 'A')); }), "[qvDecryptEx]密码的长度越界!");
  EXPECT_EQ(ErrorOf([] { Decrypt(std::string(10, 'A')); }), "[qvDecryptEx]密钥或密码的长度越界!");
  EXPECT_EQ(ErrorOf([] { Encrypt(std::string(17, 'A')); }), "[qvEncryptEx]密钥或密码的长度越界!");
}

TEST_F(Password, TheModeAndTheUsersSwitchDecideWhether) {
  EXPECT_EQ(Encrypt("secret", kNever), "secret");
  SetDisableEncrypt("YES");
  EXPECT_EQ(Encrypt("secret", kIfEnabled), kUnderDes);
  SetDisableEncrypt("Yes");
  EXPECT_EQ(Encrypt("secret", kIfEnabled), "secret");
  EXPECT_EQ(Decrypt(kUnderSm4, kIfEnabled), kUnderSm4);
  EXPECT_EQ(Encrypt("secret", kAlways), kUnderDes);
}

using StoredPassword = Surroundings;

TEST_F(StoredPassword, OneInTheClearIsReplacedAndTheRestOfTheFileKept) {
  using std::filesystem::perms;
  const auto file_with = [](std::string_view password) {
    return StrCat("; 证书\r\n[SSL]\r\nssl_level=SSL\r\nssl_pass=", password,
                  "\r\nssl_file=certificates/trading-desk.pfx\r\n[MC]\r\nMCADDR=a;b\r\n");
  };
  Place(ServerInfoPath(), kKeyMaterial);
  Place(ExeIniPath(), file_with("secret"));
  std::filesystem::permissions(ExeIniPath(), perms::owner_read | perms::owner_write | perms::group_read);
  const perms permissions = std::filesystem::status(ExeIniPath()).permissions();  // Windows has no such bits

  for (const char* start : {"first", "second"}) {
    const TSubscribe subscriber;
    EXPECT_EQ(subscriber.CertPwd, "secret") << start;
    EXPECT_EQ(subscriber.Servers, "a;b");
    EXPECT_EQ(FileContents(ExeIniPath()), file_with(EncryptPassword(3, "rading-desk.pfx", "secret", kAlways)));
    EXPECT_EQ(std::filesystem::status(ExeIniPath()).permissions(), permissions);
  }
}

TEST_F(StoredPassword, EachThatFitsIsEncryptedAndAnyOtherNamedOnce) {
  struct Case {
    std::string stored;
    std::string password;      // what it stands for, when it fits
    std::string_view problem;  // what the first Connect says, when it does not
  };
  Place(ServerInfoPath(), kKeyMaterial);
  const Case cases[] = {
      {std::string(16, 'p'), std::string(16, 'p'), ""},
      {EncryptSM4(DeriveKey(3, "client.pfx"), "secret"), "secret", ""},
      {std::string(17, 'p'), "", "stays in the clear"},
      {std::string(32, 'p'), "", "does not decrypt"},
      {std::string(33, 'p'), "", "stays in the clear"},
      {std::string(64, 'p'), "", "does not decrypt"},
  };
  const std::string setting = StrCat("ssl_pass in section [SSL] of ", platform::PathToGbk(ExeIniPath().filename()));
  for (const auto& [stored, password, problem] : cases) {
    const std::string file = StrCat("[SSL]\nssl_level=ssl\nssl_pass=", stored, "\n");
    Place(ExeIniPath(), file);
    Journal errors;
    TSubscribe subscriber;
    subscriber.OnError = [&](std::int32_t, const std::string& message) { errors.Add(message); };
    for (int start = 0; start < 2; ++start) {
      subscriber.Disconnect();
      Connect(subscriber);
    }
    EXPECT_TRUE(subscriber.IsActive()) << stored;
    if (problem.empty()) {
      EXPECT_THAT(errors.Texts(), IsEmpty()) << stored;
      EXPECT_NE(ReadExeIni("SSL", "ssl_pass", ""), password);
      EXPECT_EQ(TSubscribe().CertPwd, password);
    } else {
      EXPECT_THAT(errors.Texts(), ElementsAre(AllOf(HasSubstr(setting), HasSubstr(problem), Not(HasSubstr(stored)))));
      EXPECT_EQ(FileContents(ExeIniPath()), file);
    }
  }

  // The last file again: with no one to hear, the host's log does; with encryption switched off, nothing is amiss.
  for (const char* disabled : {"No", "Yes"}) {
    SetDisableEncrypt(disabled);
    TSubscribe subscriber;
    Connect(subscriber);
    subscriber.Disconnect();
    Connect(subscriber);
  }
  EXPECT_THAT(host_log_.Texts(), Contains(HasSubstr(setting)).Times(1));
}

TEST_F(StoredPassword, OneThatTheFileCannotTakeServesInTheClearAndIsNamedOnce) {
  Place(ServerInfoPath(), kKeyMaterial);
  const TempFolder folder;
  const std::filesystem::path ini = folder / ExeIniPath().filename();
  const std::string file = "[SSL]\nssl_level=ssl\nssl_pass=secret\n";
  SetFileContents(ini, file);
  const Unwritable unwritable(ini);
  if (!unwritable.Holds()) GTEST_SKIP() << "this user may replace any file here";

  Journal errors;
  TSubscribe subscriber;
  subscriber.OnError = [&](std::int32_t, const std::string& message) { errors.Add(message); };
  subscriber.SetConfigFileName(ini);
  EXPECT_EQ(subscriber.CertPwd, "secret");
  for (int start = 0; start < 2; ++start) {
    subscriber.Disconnect();
    Connect(subscriber);
  }
  EXPECT_TRUE(subscriber.IsActive());
  const std::string setting = StrCat("ssl_pass in section [SSL] of ", platform::PathToGbk(ini.filename()));
  EXPECT_THAT(errors.Texts(), ElementsAre(AllOf(HasSubstr(setting), HasSubstr("stays in the clear: the file cannot be"),
                                                Not(HasSubstr("secret")))));
  EXPECT_EQ(FileContents(ini), file);
}

TEST_F(StoredPassword, ConnectNamesEachMissingSettingUntilAllAreThere) {
  Place(ExeIniPath(), "[SSL]\nssl_level=ssl\n");
  TSubscribe subscriber;
  EXPECT_THAT(ErrorOf([&] { Connect(subscriber); }), HasSubstr("DefaultSslPassword"));

  Place(ServerInfoPath(), "[Security]\nDefaultSslPassword=secret\n");
  EXPECT_THAT(ErrorOf([&] { Connect(subscriber); }), AllOf(HasSubstr("KeyString3"), Not(HasSubstr("secret"))));

  Place(ServerInfoPath(), StrCat(kKeyMaterial, "DefaultSslPassword=secret\n"));
  Connect(subscriber);
  EXPECT_TRUE(subscriber.IsActive());
  EXPECT_EQ(DecryptPassword(3, "client.pfx", ReadExeIni("SSL", "ssl_pass", ""), kAlways), "secret");
}

TEST_F(StoredPassword, TheDefaultIsNeverWrittenInTheClear) {
  SetDisableEncrypt("Yes");
  Place(ServerInfoPath(), "[Security]\nDefaultCertPassword=first\nDefaultSslPassword=second\n");
  EXPECT_EQ(TSubscribe().CertPwd, "first");
  Place(ExeIniPath(), "[SSL]\nssl_level=ssl\n");
  EXPECT_EQ(TSubscribe().CertPwd, "second");
  EXPECT_EQ(FileContents(ExeIniPath()), "[SSL]\nssl_level=ssl\n");
}

}  // namespace
}  // namespace reentrust::test
