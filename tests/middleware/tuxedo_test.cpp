/*
 * Runs the session on a client whose functions can be swapped: FlakyClient takes the bound one and
 * puts in an init that fails a set number of times and a fixed error number. What init was given,
 * and the services traced through the exported running_log, stay in file-level variables that the
 * tests read afterwards. FlakyClient resets the counters, but nothing clears the trace.
 */
#include <gmock/gmock.h>

#include <future>

#include "middleware/tuxedo_session.h"
#include "support/text.h"
#include "tests/common/fixtures.h"

namespace {

std::vector<std::string> traced;

}  // namespace

REENTRUST_EXPORT void REENTRUST_STDCALL running_log(const char*, const char*, const char* service) {
  traced.push_back(service);
}

namespace reentrust {
namespace {

using test::ErrorOf;

int failures_left;
int init_calls;
TPINIT last_info;

int REENTRUST_STDCALL FlakyInit(TPINIT* info) {
  ++init_calls;
  last_info = *info;
  // With 4 failures the fifth call is the first to return 0; with 5, the fifth and last try still
  // gets -1.
  return failures_left-- > 0 ? -1 : 0;
}

int REENTRUST_STDCALL ErrorNumber() { return 12; }

TuxedoClient FlakyClient(int failures) {
  failures_left = failures;
  init_calls = 0;
  TuxedoClient client = BindTuxedo();
  client.tpinit = FlakyInit;
  client.gettperrno = ErrorNumber;
  return client;
}

TEST(Tuxedo, NamesTheClientAndTriesFiveTimes) {
  const test::ScopedVariable password("TUXEDO_PASS", std::string(40, 'p'));
  const test::ScopedVariable family("v58_ip6", "1");
  EXPECT_EQ(GetComputerLocalIP(), "::1");
  EXPECT_EQ(TuxInit(FlakyClient(4)), std::nullopt);
  EXPECT_THAT(last_info.usrname, testing::StartsWith(StrCat(platform::ProcessId(), ":tuxedo_tests")));
  EXPECT_STREQ(last_info.cltname, "::1");
  EXPECT_EQ(last_info.passwd, std::string(30, 'p'));
  EXPECT_EQ(last_info.flags, 32);

  TReTuxedoService session(FlakyClient(5));
  EXPECT_EQ(ErrorOf([&] { session.Connect(); }), "服务初始化失败(TPInit)!\r\n错误号:12invalid argument");
  EXPECT_EQ(init_calls, 5);
  EXPECT_FALSE(session.Connected());
}

TEST(Tuxedo, WithoutAClientConnectingFailsClearly) {
  EXPECT_THAT(ErrorOf([] { TReTuxedoService({}).Connect(); }), testing::HasSubstr("wtuxws32.dll"));
}

TEST(Tuxedo, CallsRunInTheThreadsOwnContextAndAreTraced) {
  TReTuxedoService session(BindTuxedo());
  const auto call = [&] { return session.CallService("svc_single_entr", "<l_entrust_amount>1</l_entrust_amount>"); };
  session.Connect();
  EXPECT_THAT(call().reply, testing::HasSubstr("<ErrCode>0</ErrCode>"));
  // The context belongs to the thread that connected, so a new thread gets no answer, though its
  // call is traced. Waiting in get() also keeps two threads from adding to `traced`, which has no
  // lock.
  EXPECT_FALSE(std::async(std::launch::async, call).get().answered());
  session.Disconnect();
  session.Disconnect();
  EXPECT_FALSE(call().answered());
  EXPECT_EQ(traced, std::vector<std::string>(3, "svc_single_entr"));
}

}  // namespace
}  // namespace reentrust
