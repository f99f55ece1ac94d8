// The built module, through its two exports, in the real host.

#include <array>
#include <regex>
#include <set>

#include "support/text.h"
#include "tests/harness/database_test.h"
#include "tests/harness/host_process.h"

namespace reentrust::test {
namespace {

using testing::HasSubstr;
using testing::Not;

// The host runs as a process of its own, so a test sees the module only through the host's output,
// its log files, the journal of service calls and the rows in the database. All of these change
// while the test runs, hence the waits for a condition before most checks.
class Module : public DatabaseTest {
 protected:
  // With so long an idle delay, only the first read and pushes get an order replaced within a test's time limit.
  void Start(std::vector<std::string> variables = {}) {
    database().Set("NO_MES_QUERY_DELAY", 100);
    SetFileContents(host_.folder() / "QvServerInfo.ini", "[WriteLog]\nLogLevel=6\n");
    host_.StartTask(database().connection_string(), std::move(variables));
    // Two finished reads must be in the log before a test adds orders. Otherwise a first read
    // could still pick them up, and the test would pass without the push having worked.
    ASSERT_TRUE(WaitUntil([&] { return CountOccurrences(host_.Log("Detail"), "本次查询数据结束") >= 2; }));
  }

  // The rows go in before the push, because the push makes the task look for them. Only the first
  // order is pushed: the others have to be found by the read that it sets off, or by polling where
  // the test has set a short delay.
  void Cancel(const std::vector<Order>& orders) {
    database().Add(orders);
    host_.Push(orders.front());
  }

  // True once no row in the whole table is '6' or '7'. A refused order, which ends as '4', counts
  // as settled too, so a test that needs a replacement must also look at Outcomes() or the
  // journal.
  [[nodiscard]] bool Replaced(const std::vector<Order>& orders) {
    Cancel(orders);
    return WaitUntil([&] { return database().Unsettled() == 0; });
  }

  // The output of a host that must end by itself, as a failure.
  std::string Failure(std::vector<std::string> arguments) {
    // Waiting for the end first makes sure that the output is complete when it is returned.
    host_.Start(std::move(arguments));
    EXPECT_EQ(host_.Wait(), 1);
    return host_.Output();
  }

  HostProcess host_;
};
RUN_ON_EVERY_DATABASE(Module);

TEST_P(Module, ReplacesOrdersThroughAllEightServices) {
  // Leaves room for the script "fail,ok" of order 7: its first call fails and its second succeeds,
  // so the journal below has its service twice while the order still ends as 5:900007.
  database().Set("CALL_SVC_FAIL_COUNT", 2);
  Start();
  // Each step is settled before the next begins, which fixes the order of the journal and of the
  // new serial numbers. Only the last step has two stocks, so only that one goes out as a basket,
  // where "risk" gets order 9 refused while order 8 is replaced.
  const std::vector<Order> steps[] = {
      {Stock(1)},  {StockOption(2)}, {IndexOption(3)},          {Future(4)},
      {Margin(5)}, {HongKong(6)},    {Arbitrage(7, "fail,ok")}, {Stock(8), Stock(9, "risk")}};
  for (const auto& orders : steps) ASSERT_TRUE(Replaced(orders)) << orders[0].serial_no;
  EXPECT_EQ(host_.Stop(), 0);

  EXPECT_EQ(database().Outcomes(), "5:900001 5:900002 5:900003 5:900004 5:900005 5:900006 5:900007 5:900008 4");
  std::string services;
  // Dropping the three letters "svc" leaves the underscore as the separator: order 1 with
  // svc_single_entr becomes "1_single_entr".
  for (const JournalEntry& entry : host_.Journal()) StrAppend(services, entry.order, entry.service.substr(3), ' ');
  EXPECT_EQ(services,
            "1_single_entr 2_stkopt_entr 3_futopt_entr 4_future_entr 5_finsec_entr 6_hkbsk_entr 7_cmmtftr_ent "
            "7_cmmtftr_ent 8_mlt_entr 9_mlt_entr ");
  // The counts follow from the steps: all orders but number 7 are counted under basket, which
  // makes 8, of which 7 were replaced and 1 refused; arbitrage has the one order, replaced. The
  // leading line breaks tie each text to the start of a line.
  EXPECT_THAT(host_.Output(),
              AllOf(HasSubstr("\nmessage 1001 委托序号为9的委托撤单成功/补单失败，失败原因:触犯风控"),
                    HasSubstr("\nstatus 5 线程[2]，撤补服务篮子委托数据查询线程束运行。\n"),
                    HasSubstr("\nstatus 5 线程[7]，撤补服务组合套利委托处理结束运行。\n"),
                    HasSubstr("\nmonitor basket 0 8 7 1\nmonitor arbitrage 0 1 1 0\n"), Not(HasSubstr("status 6"))));
  EXPECT_THAT(host_.Log("Host_"), HasSubstr("报文：<l_operator_no>1001<"));
  EXPECT_EQ(CountOccurrences(host_.Log("CallService_"), "框架链路跟踪库函数加载失败"), 3u);
}

TEST_P(Module, AStopGivesUpTheClaimedRowsThatWaitForARetry) {
  // So high a count keeps both orders in their retries until the stop comes; with a low one they
  // could reach '4' by running out of tries, and the test would show nothing about stopping.
  database().Set("CALL_SVC_FAIL_COUNT", 1000);
  database().Add({Repo(1, "fail"), Arbitrage(2, "fail")});
  Start();
  // An error from each service shows that both rows are claimed and have failed at least once. A
  // stop sent earlier could find a row still at '6', which the task would have no reason to give
  // up.
  ASSERT_TRUE(host_.WaitForOutput("svc_single_entr]出错") && host_.WaitForOutput("svc_cmmtftr_ent]出错"));
  EXPECT_EQ(host_.Stop(SIGINT), 0);
  EXPECT_EQ(database().Outcomes(), "4 4");
  EXPECT_EQ(CountOccurrences(host_.Output(), "失败原因:交易通道繁忙"), 2u);
}

TEST_P(Module, AHangUpStopsTheTaskCleanly) {
  Start();
  ASSERT_TRUE(Replaced({Stock(1)}));
  // By default this signal kills a process, so the exit status of 0 and the closing monitor line
  // together show that the host handled it and went through its normal stop.
  EXPECT_EQ(host_.Stop(SIGHUP), 0);
  EXPECT_THAT(host_.Output(), HasSubstr("\nmonitor basket 0 1 1 0\n"));
}

TEST_P(Module, TheQueryThreadsOutliveAnErrorAndPollWithoutPushes) {
  database().Set("NO_MES_QUERY_DELAY", 1);
  // Done before the task starts, so that even the first reads of both query threads fail. Renaming
  // the table back later mends the queries without a restart.
  database().Execute("alter table tasset rename to hidden");
  host_.StartTask(database().connection_string());
  ASSERT_TRUE(host_.WaitForOutput("status 6 线程[2][QueryEntrustData]补单篮子委托数据查询出错："));
  ASSERT_TRUE(host_.WaitForOutput("status 6 补单组合套利委托数据查询线程[3]出错："));
  database().Execute("alter table hidden rename to tasset");
  // Two rounds, with orders 1 and 2 and then 3 and 4: the second shows that the threads go on
  // polling after their first good read. The orders are added without a push.
  for (const std::int32_t serial_no : {1, 3}) {
    database().Add({Stock(serial_no), Arbitrage(serial_no + 1)});
    EXPECT_TRUE(WaitUntil([&] { return database().Unsettled() == 0; }));
  }
  EXPECT_EQ(host_.Stop(), 0);
}

using ModuleOnServer = Module;
// The alias gives the same fixture another suite name, and with it a choice of databases of its
// own. The tests under this name cut sessions, lock a table and read pg_stat_activity, which need
// PostgreSQL.
RUN_ON_POSTGRES(ModuleOnServer);

TEST_P(ModuleOnServer, GoesOnAfterEveryConnectionWasCut) {
  database().Set("NO_MES_QUERY_DELAY", 1);
  host_.StartTask(database().connection_string());
  // Sends one order down each path before the cut, so that the connections which these paths use
  // have been opened and can be lost.
  ASSERT_TRUE(Replaced({Stock(1), Arbitrage(2)}));
  database().CutConnections();
  EXPECT_TRUE(Replaced({Stock(3), Arbitrage(4)}));
  EXPECT_EQ(host_.Stop(), 0);
  // Four orders and four calls: the reconnect must not send any order a second time.
  EXPECT_EQ(host_.Journal().size(), 4u);
  EXPECT_THAT(host_.Output(), AllOf(HasSubstr("status 8 重连数据库成功！"), Not(HasSubstr("\nmessage "))));
}

// The dialog's read waits for a lock, which keeps the window thread from taking the stop to the task. The host says so,
// the task goes on, and the stop reaches it once the read is done.
TEST_P(ModuleOnServer, AStopThatWaitsForTheWindowThreadIsSaidAndReachesTheTaskLater) {
  Start();
  // Held in an optional so that the test can let go of the lock midway, by destroying the object,
  // while the host is still running.
  std::optional<HeldLock> lock(std::in_place, database(), "lock table tsysconfigure in access exclusive mode");
  host_.Command("settings");
  // One session waiting for a lock means that the dialog's read is stuck. Without this wait the
  // signal could arrive before the read and stop the host at once.
  ASSERT_TRUE(WaitUntil(
      [&] { return database().Text("select count(*) from pg_stat_activity where wait_event_type = 'Lock'") == "1"; }));
  // Sends the bare signal, since Stop() also returns the exit status, and the host cannot end
  // while the lock is held.
  kill(host_.pid(), SIGTERM);
  EXPECT_TRUE(host_.WaitForOutput("waits for the window thread"));
  // Must come before the lock is released: it shows that orders are still replaced while the
  // window thread is stuck and a stop is pending.
  EXPECT_TRUE(Replaced({Stock(1)}));
  lock.reset();
  EXPECT_EQ(host_.Wait(), 0);
  EXPECT_EQ(CountOccurrences(host_.Output(), "waits for the window thread"), 1u);
  EXPECT_EQ(database().Outcomes(), "5:900001");
}

using Host = Module;
RUN_ON_SQLITE(Host);

TEST_P(Host, SubscribesAgainAfterADropAndShrugsOffBadPushes) {
  Start();
  host_.Command("drop");
  ASSERT_TRUE(host_.WaitForOutput("status 8 订阅重连"));
  // This push lacks the column market_no, which gives the error looked for in the log below; the
  // next has no fields at all. The good order after them shows that neither broke the
  // subscription.
  host_.Command("push fund.jy.wthdrwok trace_no=1");
  host_.Command("push fund.jy.wthdrwok nonsense");
  EXPECT_TRUE(Replaced({Stock(1)}));
  EXPECT_EQ(host_.Stop(), 0);
  EXPECT_THAT(host_.Log("error"), HasSubstr("撤成主推出错：找不到列 market_no"));
  // A subscription doubled by the reconnect would take each push into the callback twice and raise
  // this count.
  EXPECT_EQ(CountOccurrences(host_.Log("_Msg_"), "进入委托撤成回调函数"), 2u) << "each push once";
}

TEST_P(Host, TriesARefusedTopicAgainUntilAllThreeAreSubscribed) {
  // Refuses that topic twice, so the output must have exactly two failures for it before the
  // success.
  Start({"REENTRUST_MC_REFUSE=fund.jy.wthdrwok=2"});
  ASSERT_TRUE(host_.WaitForOutput("@/fund.jy.wthdrwok 成功。"));
  EXPECT_EQ(CountOccurrences(host_.Output(), "@/fund.jy.wthdrwok 失败。"), 2u);
  EXPECT_TRUE(Replaced({Stock(1)}));
  EXPECT_EQ(host_.Stop(), 0);
}

TEST_P(Host, OrdersKeepFlowingAndAStopWorksWhileTheDialogIsOpen) {
  Start();
  database().Set("CALL_SVC_FAIL_COUNT", 2);
  // The value 999 is a marker. No setting may have it beforehand, or the wait below would end
  // before the dialog has loaded anything.
  SetFileContents(host_.folder() / "QvServerInfo.ini", "[REENTRUST]\nBASKET_SVC_COUNT=999\n");
  host_.Command("settings");
  // Showing the dialog loads the settings, which moves the new key into the table.
  ASSERT_TRUE(WaitUntil(
      [&] { return database().Text("select vc_value_name from tsysconfigure where vc_value = '999'") != ""; }));
  host_.Command("settings");
  EXPECT_TRUE(Replaced({Repo(1, "fail,ok")}));
  EXPECT_EQ(database().Outcomes(), "5:900001");
  EXPECT_EQ(host_.Stop(), 0);
}

TEST_P(Host, SaysOnceWhichSettingKeepsItFromWorkingAndGoesOnWhenThatIsMended) {
  database().Set("ONCE_QUERY_COUNT", -1);
  database().Set("BASKET_SVC_COUNT", 0);
  database().Add({Stock(1)});
  host_.StartTask(database().connection_string());
  // The drop takes thread 1 through another round of its loop, where a complaint made on every
  // round would show up a second time in the counts at the end.
  host_.Command("drop");
  ASSERT_TRUE(host_.WaitForOutput("status 8 订阅重连"));  // thread 1 has gone round its loop
  // Without a where clause this gives every setting the value 5, which mends both bad ones in one
  // statement. The command after it has the settings loaded again.
  database().Execute("update tsysconfigure set vc_value = '5'");
  host_.Command("settings");
  EXPECT_TRUE(WaitUntil([&] { return database().Unsettled() == 0; }));
  EXPECT_EQ(host_.Stop(), 0);
  for (const std::string key : {"ONCE_QUERY_COUNT", "BASKET_SVC_COUNT"}) {
    EXPECT_EQ(CountOccurrences(host_.Output(), "status 6 配置项[" + key), 1u) << key;
    EXPECT_EQ(CountOccurrences(host_.Log("error"), key), 1u) << key;
  }
}

TEST_P(Host, SaysWhichSettingLeavesAKindOfOrderUnprocessed) {
  struct Case {
    std::array<std::int32_t, 4> threads;  // query and processing, of orders and of combinations
    bool settings_file;
    std::vector<std::string> texts;
  };
  // A kind of order with only one of its two halves is reported: {1, 0, 2, 2} has threads to
  // process combinations but none to query them. With both halves at 0, as in {1, 0, 2, 0},
  // combinations count as switched off and nothing is said. If all four are 0, each is named.
  const Case cases[] = {
      {{1, 1, 0, 2}, true, {"配置项[ENT_MLT_DEAL_COUNT]小于1"}},
      {{1, 0, 2, 2}, true, {"配置项[ENT_CMMTFTR_QUERY_COUNT]小于1"}},
      {{1, 0, 2, 0}, true, {}},  // a deployment without combinations
      {{0, 0, 0, 0},
       true,
       {"配置项[ENT_MLT_QUERY_COUNT]", "配置项[ENT_MLT_DEAL_COUNT]", "配置项[ENT_CMMTFTR_QUERY_COUNT]",
        "配置项[ENT_CMMTFTR_DEAL_COUNT]"}},
      {{1, 1, 2, 2}, false, {"QvServerInfo.ini，各配置项均为0，撤补委托不会被处理。"}},
  };
  for (const Case& scenario : cases) {
    const std::string_view keys[] = {"ENT_MLT_QUERY_COUNT", "ENT_CMMTFTR_QUERY_COUNT", "ENT_MLT_DEAL_COUNT",
                                     "ENT_CMMTFTR_DEAL_COUNT"};
    // The order of `keys` must match that of `threads`: both query counts first, then both
    // processing counts.
    for (std::size_t i = 0; i < scenario.threads.size(); ++i) database().Set(keys[i], scenario.threads[i]);
    HostProcess host;
    if (!scenario.settings_file) std::filesystem::remove(host.folder() / "QvServerInfo.ini");
    host.StartTask(database().connection_string());
    EXPECT_EQ(host.Stop(), 0);
    const std::string output = host.Output();
    // The exact count matters as much as the texts: it catches a warning too many, and for the
    // case without texts it is the only check on the output.
    EXPECT_EQ(CountOccurrences(output, "status 6 "), scenario.texts.size()) << output;
    for (const std::string& text : scenario.texts) EXPECT_THAT(output, HasSubstr(text));
  }
}

// Standard output is a pipe that nothing reads. The task goes on, the host says why its output waits, and a stop ends
// it at once, saying what it could not write; or the pipe is read after all, and then it has every line, once.
TEST_P(Host, GoesOnWhileNothingReadsItsOutputAndWritesEveryLineOnceItCan) {
  for (const bool read : {false, true}) {
    HostProcess host;
    host.BlockOutput();
    host.Start({"--database", database().connection_string()});
    ASSERT_TRUE(host.WaitForOutput("reentrust-host: standard output has not taken a write for 3 s")) << read;
    // Both rounds use the same database, so each needs a serial number of its own.
    const Order order = Stock(read ? 2 : 1);
    database().Add({order});
    host.Push(order);
    EXPECT_TRUE(WaitUntil([&] { return database().Unsettled() == 0; })) << read;
    if (read) {
      host.UnblockOutput();
      EXPECT_TRUE(host.WaitForOutput("reentrust-host: standard output has caught up"));
    }
    EXPECT_EQ(host.Stop(), 0) << read;
    const std::string output = host.Output();
    // One notice says that the output is stuck. The second is either that it has caught up, if the
    // pipe was read, or that the last texts could not be written.
    EXPECT_EQ(CountOccurrences(output, "reentrust-host: standard output"), 2u) << output;
    EXPECT_EQ(Contains(output, "reentrust-host: standard output would not take the host's last texts"), !read)
        << output;
    if (!read) continue;
    for (const std::string_view line :
         {"status 5 线程[1]，初始化成功。", "status 5 线程[7]，撤补服务组合套利委托处理线程开始运行。",
          "status 5 线程[7]，撤补服务组合套利委托处理结束运行。", "monitor basket 0 1 1 0"})
      EXPECT_EQ(CountOccurrences(output, StrCat('\n', line, '\n')), 1u) << line;
  }
  EXPECT_EQ(database().Outcomes(), "5:900001 5:900001");  // each host has its own stand-in services
}

// As under nohup, which leaves standard input open for writing only: the host says once that it takes no commands, and
// runs on, placing orders, until a signal stops it.
TEST_P(Host, InputThatCannotBeReadCountsAsItsEnd) {
  // Pushes reach the host as commands on standard input, which this host cannot read, so the order
  // has to be found by polling.
  database().Set("NO_MES_QUERY_DELAY", 1);
  host_.UnreadableInput();
  host_.StartTask(database().connection_string());
  ASSERT_TRUE(host_.WaitForOutput("reentrust-host: standard input cannot be read"));
  database().Add({Stock(1)});
  EXPECT_TRUE(WaitUntil([&] { return database().Outcomes() == "5:900001"; }));
  EXPECT_EQ(host_.Stop(), 0);
  EXPECT_EQ(CountOccurrences(host_.Output(), "reentrust-host: "), 1u) << platform::GbkToUtf8(host_.Output());
}

// The dynamic loader reports each library that it unmaps.
TEST_P(Host, TheModuleUnloadsUnlessTheMessagingLibraryKeepsItsCallbacks) {
  for (const bool kept : {false, true}) {
    HostProcess host;
    host.StartTask(database().connection_string(),
                   {"LD_DEBUG=files", StrCat("REENTRUST_MC_KEEP_CALLBACKS=", kept ? "1" : "")});
    EXPECT_EQ(host.Stop(), 0);
    // Expects the module to be unmapped exactly when its callbacks were not kept. If the library
    // still had them, a late call would land in code that is no longer there.
    EXPECT_EQ(Contains(host.Output(), "/reentrust.so [0];  destroying link map"), !kept);
  }
}

TEST_P(Host, MissingOptionalLibrariesStopNoOrder) {
  for (const char* file : {"pubfunmodel.so", "vc_ssh_ext_lib.so", "R8SDK.so"}) {
    // remove() returns false for a file that does not exist, so a wrong name fails here instead of
    // leaving the library in place.
    ASSERT_TRUE(std::filesystem::remove(host_.folder() / file));
  }
  // Added before the start so that the first read finds it: the subscription fails in this test,
  // and no push can announce the order.
  database().Add({Stock(1)});
  Start();
  EXPECT_TRUE(WaitUntil([&] { return database().Outcomes() == "5:900001"; }));
  EXPECT_EQ(host_.Stop(), 0);
  EXPECT_THAT(host_.Log("error"), HasSubstr("pubfunmodel.dll不存在"));
  EXPECT_THAT(host_.Log("CallService_"), HasSubstr("DLL [ vc_ssh_ext_lib.dll ] 加载失败！"));
  EXPECT_THAT(host_.Output(), HasSubstr("status 7 订阅连接出错："));
}

TEST_P(Host, WithoutAnEssentialLibraryFailsAndClaimsNothing) {
  database().Add({Stock(1)});
  // The files are not put back, so the second run lacks both libraries and must still name
  // v5pubfunc.dll.
  for (const std::string name : {"wtuxws32", "v5pubfunc"}) {
    std::filesystem::remove(host_.folder() / (name + ".so"));
    EXPECT_THAT(Failure({"--database", database().connection_string()}), HasSubstr(name + ".dll"));
  }
  EXPECT_EQ(database().Outcomes(), "6");
}

// Whichever thread cannot be made, of the host's, the task's or the module's own, the host says which and ends with a
// status of 1. Each run leaves room for one more thread, until the task's own run short; by then each of the host's own
// has been the one missing. AddressSanitizer refuses a library that is preloaded before its runtime.
TEST_P(Host, WhereThreadsRunShortSaysWhichAndEnds) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "under AddressSanitizer";
#endif
  database().Add({Stock(1)});
  const std::regex hosts_own("reentrust-host: cannot make the host's thread that ([^:\\n]*): ");
  std::set<std::string> missing;
  for (int left = 0; left < 30; ++left) {
    HostProcess host;
    host.Start({"--database", database().connection_string()},
               {StrCat("LD_PRELOAD=", REENTRUST_FEW_THREADS), StrCat("REENTRUST_TEST_THREADS_LEFT=", left)});
    EXPECT_EQ(host.Wait(), 1) << left << " threads:\n" << platform::GbkToUtf8(host.Output());
    const std::string output = host.Output();
    // "Resource" begins the system's text for a thread that cannot be made. Directly after the
    // prefix it would mean that the message does not say which thread was missing.
    EXPECT_THAT(output, AllOf(HasSubstr("reentrust-host: "), Not(HasSubstr("reentrust-host: Resource")),
                              Not(HasSubstr("cannot start: Resource"))))
        << left << " threads";
    for (std::sregex_iterator found(output.begin(), output.end(), hosts_own); found != std::sregex_iterator(); ++found)
      missing.insert((*found)[1]);
    // Reaching the task's threads means that the host has made all of its own, so no later run
    // could add to `missing`.
    if (Contains(output, "reentrust-host: cannot make thread ")) break;  // one of the task's
  }
  EXPECT_THAT(missing, testing::UnorderedElementsAre(
                           "writes the error output", "watches the error output for a write that blocks",
                           "writes standard output", "watches standard output for a write that blocks",
                           "reads the commands on standard input", "counts the stop's deadline"));
  // A run with more threads may get as far as replacing the order before it fails, so both ends
  // are allowed. A row claimed and left at '7' is not.
  EXPECT_THAT(database().Outcomes(), testing::AnyOf("6", "5:900001"));
}

TEST_P(Host, WithTooFewThreadsFailsAndLeavesTheIniFileAlone) {
  const std::string ini = "[SSL]\nssl_level=ssl\nssl_pass=secret\n";
  SetFileContents(host_.folder() / "reentrust-host.ini", ini);
  SetFileContents(host_.folder() / "QvServerInfo.ini",
                  StrCat("[Security]\nKeyString3=", std::string(15, 'k'), "\nKeyMask1=", std::string(32, '1'),
                         "\nKeyMask2=", std::string(32, '2')));
  EXPECT_THAT(Failure({"--database", database().connection_string(), "--threads", "6"}),
              HasSubstr("status 6 初始化失败,数据库中配置线程数[6]少于转换机配置线程数[7]。"));
  // The file has to be unchanged to the last byte, plain password included, because this run
  // failed for want of one thread: 6 given, 7 needed.
  EXPECT_EQ(FileContents(host_.folder() / "reentrust-host.ini"), ini);

  // With enough threads the same file does get rewritten without the plain password, which shows
  // that the check above was not met merely because the host never touches it.
  host_.StartTask(database().connection_string());
  EXPECT_THAT(FileContents(host_.folder() / "reentrust-host.ini"), Not(HasSubstr("secret")));
}

TEST_P(Host, WithoutADatabaseFailsAndKeepsThePasswordToItself) {
  // A path that cannot be opened should appear in the message, so that the user can see what is
  // wrong; a password in the connection string should not.
  EXPECT_THAT(Failure({"--database", "sqlite:/no/such.db"}), HasSubstr("/no/such.db"));
  EXPECT_THAT(Failure({"--database", "Driver=PostgreSQL ANSI;Server=127.0.0.1;Port=1;Database=x;Uid=x;Pwd=hunter2"}) +
                  host_.Log(""),
              Not(HasSubstr("hunter2")));
}

}  // namespace
}  // namespace reentrust::test
