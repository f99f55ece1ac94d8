#include "platform/gbk.h"
#include "support/host_files.h"
#include "support/text_out.h"
#include "tests/subscriber/surroundings.h"

REENTRUST_EXPORT void REENTRUST_STDCALL GetSecurityLevel(TextOut* level) { reentrust::Assign(level, "ssl"); }
REENTRUST_EXPORT void REENTRUST_STDCALL GetCertFile(TextOut* file) { reentrust::Assign(file, "desk.pfx"); }
REENTRUST_EXPORT void REENTRUST_STDCALL GetCertPass(TextOut* password) { reentrust::Assign(password, "hush-hush"); }

namespace reentrust::test {
namespace {

using namespace testing;
using SecureHost = Surroundings;

TEST_F(SecureHost, ItsCertificateReachesTheLibraryAndItsPasswordNoLog) {
  Place(ExeIniPath(), "[SSL]\nssl_file=other.pfx\nssl_pass=other\n");
  TSubscribe subscriber;
  Connect(subscriber);

  EXPECT_EQ(SdkSetting("safe", "safe_level"), "ssl");
  EXPECT_EQ(SdkSetting("safe", "cert_file"), platform::PathToGbk(platform::ExecutableFolder() / "desk.pfx"));
  EXPECT_EQ(SdkSetting("safe", "cert_pwd"), "hush-hush");
  EXPECT_THAT(host_log_.Texts(), Contains(EndsWith("FSafeLevel[ssl] FCertFile[desk.pfx]")));
  EXPECT_THAT(host_log_.Texts(), Each(Not(HasSubstr("hush"))));
}

}  // namespace
}  // namespace reentrust::test
