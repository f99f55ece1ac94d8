// The record that an operator reads: a line counts once it is in the error log or with the host, and nothing that
// the task could keep is lost for want of a file or of memory.
#include "engine/roles/passes.h"
#include "engine/roles/processing_role.h"
#include "engine/roles/query_role.h"
#include "engine/roles/session_watchdog.h"
#include "tests/engine/engine_test.h"
#include "tests/engine/failing_allocations.h"
#include "tests/harness/host_process.h"

namespace reentrust::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;
using testing::StartsWith;

std::vector<std::string> Containing(const std::vector<std::string>& texts, std::string_view part) {
  std::vector<std::string> found;
  for (const std::string& text : texts) {
    if (Contains(text, part)) found.push_back(text);
  }
  return found;
}

// Whatever the level, a record waits in its order while its file cannot be written, is handed out once for another
// channel, and reaches the file once it can.
TEST(Record, WaitsInItsOrderAndIsWrittenOnceTheFileCanTakeIt) {
  const TempFolder folder;
  const std::filesystem::path file = TodaysLog(folder.path(), "Task_error");
  std::filesystem::create_directory(file);
  std::optional<TQvWriteLog> log(std::in_place, "Task", platform::PathToGbk(folder.path()), 100, -1);
  EXPECT_EQ(log->WriteRecord("first", "error"), 1u);
  log->Write("ordinary", "error", 0);
  EXPECT_EQ(log->WriteRecord("second", "error"), 2u);
  ASSERT_TRUE(WaitUntil([&] { return log->RecordsFailing(); }));

  {
    const std::vector<TQvWriteLog::Loan> loans = log->Lend();
    ASSERT_EQ(loans.size(), 3u);
    EXPECT_EQ(loans[0].kind(), TQvWriteLog::Loan::Kind::kFailure);
    EXPECT_THAT(loans[0].text(), HasSubstr("Task_error"));
    EXPECT_EQ(loans[1].number(), 1u);
    EXPECT_THAT(loans[1].text(), testing::EndsWith("]: first"));
    EXPECT_EQ(loans[2].number(), 2u);
    log->WriteRecord("third", "error");
    const std::vector<TQvWriteLog::Loan> more = log->Lend();
    ASSERT_EQ(more.size(), 1u);
    EXPECT_EQ(more[0].number(), 3u);
    EXPECT_EQ(log->RecordsWritten(), 0u);
  }

  std::filesystem::remove(file);
  ASSERT_TRUE(WaitUntil([&] { return log->RecordsWritten() == 3; }));
  log.reset();
  const std::string contents = FileContents(file);
  const auto lines = Split(contents, '\n');
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_THAT(lines[0], HasSubstr("[0]"));
  EXPECT_THAT(lines[0], HasSubstr("first"));
  EXPECT_THAT(lines[1], HasSubstr("second"));
  EXPECT_THAT(lines[2], HasSubstr("third"));
}

// Each allocation of a lending that fails in turn, with a text of each kind to lend: nothing is lent, no lock is taken
// twice, and the next lending has all of them.
TEST(Record, ALendingShortOfMemoryLeavesEachTextToBeLentAgain) {
  using Kind = TQvWriteLog::Loan::Kind;
  const TempFolder folder;
  const std::filesystem::path file = TodaysLog(folder.path(), "Task_error");
  std::filesystem::create_directory(file);
  TQvWriteLog log("Task", platform::PathToGbk(folder.path()), 100, -1);
  log.WriteRecord("kept back by the host", "error");
  ASSERT_TRUE(WaitUntil([&] { return log.RecordsFailing(); }));
  for (TQvWriteLog::Loan& loan : log.Lend()) loan.Answer(loan.kind() != Kind::kRecord);
  std::filesystem::remove(file);
  ASSERT_TRUE(WaitUntil([&] { return log.RecordsWritten() == 1; }));
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  log.WriteRecord("second", "error");
  log.WriteRecord("third", "error");
  ASSERT_TRUE(WaitUntil([&] { return log.RecordsFailing(); }));

  const auto lent = [](const std::vector<TQvWriteLog::Loan>& loans) {
    std::vector<std::pair<Kind, std::uint64_t>> texts;
    for (const TQvWriteLog::Loan& loan : loans) texts.emplace_back(loan.kind(), loan.number());
    return texts;
  };
  const std::vector<std::pair<Kind, std::uint64_t>> all = {
      {Kind::kInFile, 1}, {Kind::kFailure, 0}, {Kind::kRecord, 2}, {Kind::kRecord, 3}};
  int failed = 0;
  for (int after = 0;; ++after) {
    std::optional<std::vector<TQvWriteLog::Loan>> loans;
    FailNextAllocations(1, after);
    try {
      loans = log.Lend();
    } catch (const std::bad_alloc&) {
      ++failed;
    }
    FailNextAllocations(0);
    if (loans) {
      EXPECT_EQ(lent(*loans), all);
      break;
    }
    EXPECT_EQ(lent(log.Lend()), all) << "after " << after << " allocations";
  }
  EXPECT_GE(failed, 4);
}

// Ordinary lines that no file takes, where not even the note of their loss can be written, are lost with one text for
// the host that says so.
TEST(Record, OrdinaryLinesLostUnnotedAreToldOnce) {
  const TempFolder folder;
  const std::filesystem::path logs = folder.path() / "Logs";
  SetFileContents(logs, "a file where the folder was");
  TQvWriteLog log("Task", platform::PathToGbk(logs), 100, 0);
  log.Write("ordinary", "detail", 0);
  std::vector<TQvWriteLog::Loan> told;
  ASSERT_TRUE(WaitUntil([&] {
    for (TQvWriteLog::Loan& loan : log.Lend()) told.push_back(std::move(loan));
    return !told.empty();
  }));
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].kind(), TQvWriteLog::Loan::Kind::kLinesLost);
  EXPECT_THAT(told[0].text(), HasSubstr("Task_WriteLogError"));
  told[0].Answer(true);
  EXPECT_TRUE(log.Lend().empty());
}

TEST(Record, OutlastsAWriterThatRunsOutOfMemory) {
  const TempFolder folder;
  TQvWriteLog log("Task", platform::PathToGbk(folder.path()), 100, 0);
  {
    const FailingAllocations failing(FailingAllocations::Where::kOtherThreads);
    log.WriteRecord("kept", "error");
    log.Write("ordinary", "Detail", 0);
    ASSERT_TRUE(WaitUntil([&] { return log.MemoryRanOut(); }));
  }
  ASSERT_TRUE(WaitUntil([&] { return log.RecordsWritten() == 1; }));
  EXPECT_THAT(FileContents(TodaysLog(folder.path(), "Task_error")), HasSubstr("kept"));
}

using UnwritableErrorLog = EngineTest;
RUN_ON_SQLITE(UnwritableErrorLog);

// A row that waits for a retry and one that a thread holds, at a stop that gives up on the thread: the host gets each
// line, and only then hears that all is on record. The file gets them later, in their order.
TEST_P(UnwritableErrorLog, HasTheHostTakeTheLinesUntilTheFileCanTakeThem) {
  database().Add({Stock(1), Stock(2)});
  Read();
  task_->FReEntrustOrderList.front()->claimed = true;
  TEntrustData held = *task_->FReEntrustOrderList.back();
  db_->Hold(held, Progress::kSent);
  std::filesystem::create_directory(ErrorLogPath());

  task_->RequestStop();
  std::optional<SessionWatchdog> watchdog(
      std::in_place, *task_, SessionWatchdog::Timing{.round = std::chrono::milliseconds(10), .stop_patience = {}});
  ASSERT_TRUE(WaitUntil([&] { return watchdog->FinishStop(); }));
  const std::vector<std::string> told = Containing(host_->statuses, "[");
  ASSERT_EQ(Containing(told, "[WriteLog]错误日志无法写入").size(), 1u);
  EXPECT_THAT(
      Containing(told, "[错误日志]"),
      ElementsAre(HasSubstr("[Unsettled]委托已发送，尚未应答，委托结果未知，撤补表尚未更新，线程恢复后仍可能更新，"
                            "请人工核对。[l_reentrust_serial_no=2][c_reentrust_status=7]"),
                  HasSubstr("[Unsettled]反填撤补表失败，请人工核对。[l_reentrust_serial_no=1][c_reentrust_status=4]")));
  EXPECT_THAT(told.back(), StartsWith("6 [AwaitSessions]任务停止0秒后，线程所持委托均已记入错误日志或报送主机。"));

  std::filesystem::remove(ErrorLogPath());
  watchdog.reset();  // before the log that it uses
  const std::string log = ErrorLog();
  EXPECT_LT(log.find("[l_reentrust_serial_no=2]"), log.find("[l_reentrust_serial_no=1]"));
  EXPECT_EQ(CountOccurrences(log, "[Unsettled]"), 2u);
}

// A thread that comes back after the host heard that all is on record makes a newer line, which still reaches the host
// while the error log cannot take it.
TEST_P(UnwritableErrorLog, GivesTheHostLinesMadeAfterItSaidThatAllIsOnRecord) {
  database().Add({Stock(1)});
  Read();
  TEntrustData row = *task_->FReEntrustOrderList.front();
  row.claimed = true;
  db_->Hold(row, Progress::kSent);
  std::filesystem::create_directory(ErrorLogPath());
  task_->RequestStop();
  SessionWatchdog watchdog(*task_, {.round = std::chrono::milliseconds(10), .stop_patience = {}});
  ASSERT_TRUE(WaitUntil([&] { return watchdog.FinishStop(); }));

  row.c_reentrust_status = kDone;
  row.l_new_entrust_serial_no = 901;
  db_->Hold(row, Progress::kSettling);
  ASSERT_TRUE(WaitUntil([&] { return !Containing(host_->statuses, "[l_new_entrust_serial_no=901]").empty(); }));
  EXPECT_THAT(Containing(host_->statuses, "[错误日志]"),
              ElementsAre(HasSubstr("委托已发送，尚未应答"), HasSubstr("[Unsettled]委托已下达，撤补表尚未更新")));
}

// Each line's own fate counts: one that the host did not take is handed over at a later round, and until it has been
// taken the record is not whole, although the host has taken later lines.
TEST_P(UnwritableErrorLog, HandsALineThatTheHostDidNotTakeOverAgain) {
  std::filesystem::create_directory(ErrorLogPath());
  for (const int line : {1, 2, 3}) task_->log.WriteRecord("[Unsettled]line ", line);
  ASSERT_TRUE(WaitUntil([&] { return task_->log.RecordsFailing(); }));
  int refusals = 1;
  host_->intercept = [&](const platform::Message& message) -> std::optional<std::intptr_t> {
    const auto* block = reinterpret_cast<const THostStatusBlock*>(message.wparam);
    if (message.id != WM_HOST_STATUS || !Contains(block->Text, "line 1") || refusals-- == 0) return std::nullopt;
    return HOST_STATUS_PENDING;
  };
  const auto round = [&] {
    task_->sessions.Round();
    SendTextsForHost(*task_);
    return task_->sessions.AllOnRecord();
  };
  EXPECT_FALSE(round());
  EXPECT_TRUE(round());
  EXPECT_THAT(Containing(host_->statuses, "[错误日志]"),
              ElementsAre(HasSubstr("line 2"), HasSubstr("line 3"), HasSubstr("line 1")));
}

// While the error log cannot take them, a row that has a line is sent only once the host has taken the line that says
// so. A stop that comes while the host keeps the line back sends nothing, and the row's last line says so.
TEST_P(UnwritableErrorLog, SendsARowOnRecordOnlyOnceTheHostHasItsLine) {
  for (const bool keep_back : {false, true}) {
    SCOPED_TRACE(keep_back ? "kept back until the stop" : "taken");
    const std::int32_t serial_no = keep_back ? 2 : 1;
    database().Add({Stock(serial_no)});
    Read();
    task_->sessions.GiveUp();  // each change gets its line at once
    std::filesystem::create_directories(ErrorLogPath());
    bool sent_line_offered = false;
    host_->intercept = [&](const platform::Message& message) -> std::optional<std::intptr_t> {
      const auto* block = reinterpret_cast<const THostStatusBlock*>(message.wparam);
      if (message.id != WM_HOST_STATUS || block->RecordNo == 0) return std::nullopt;
      sent_line_offered = sent_line_offered || Contains(block->Text, "委托已发送，尚未应答");
      if (!keep_back || task_->FStop) return std::nullopt;
      return HOST_STATUS_PENDING;
    };
    SessionWatchdog watchdog(*task_, {.round = std::chrono::milliseconds(10)});
    std::atomic<bool> sent = false;
    std::atomic<bool> passed = false;
    during_call_ = [&] { sent = true; };
    std::thread pass([&] {
      Pass();
      passed = true;
    });
    if (keep_back) {
      ASSERT_TRUE(WaitUntil([&] { return sent_line_offered; }));
      task_->RequestStop();
    }
    ASSERT_TRUE(WaitUntil([&] { return passed.load(); }));
    pass.join();
    EXPECT_EQ(sent, !keep_back);
    ASSERT_TRUE(WaitUntil([&] { return task_->sessions.AllOnRecord(); }));
    host_->intercept = nullptr;
    const std::vector<std::string> lines =
        Containing(host_->statuses, StrCat("[l_reentrust_serial_no=", serial_no, "]"));
    EXPECT_THAT(lines, testing::Contains(HasSubstr("[Unsettled]委托已发送，尚未应答")));
    ASSERT_FALSE(lines.empty());
    EXPECT_THAT(lines.back(), HasSubstr(keep_back ? "委托未发送：任务停止" : "[Unsettled]委托已下达"));
  }
  EXPECT_THAT(calls_, ElementsAre("svc_single_entr 1"));  // the second was never sent
  EXPECT_EQ(database().Outcomes(), "5:901 4");
}

using OutOfMemory = EngineTest;
RUN_ON_SQLITE(OutOfMemory);

// What the watch could not make for want of memory is made at its next round: the outcome of a reply, and the line of
// a row whose session ended meanwhile. The host hears once that memory ran out.
TEST_P(OutOfMemory, LeavesTheWatchWhatItHadAndTheNextRoundMakesTheLines) {
  database().Add({Stock(1)});
  Read();
  TEntrustData row = *task_->FReEntrustOrderList.front();
  row.claimed = true;
  std::optional<SessionWatch::Entry> session(std::in_place, task_->sessions, db_->connection());
  session->Hold(row, Progress::kSent);
  task_->sessions.GiveUp();  // from now on each change gets its line at once
  row.c_reentrust_status = kDone;
  row.l_new_entrust_serial_no = 901;
  {
    const FailingAllocations failing(FailingAllocations::Where::kThisThread);
    session->Hold(row, Progress::kSettling);
  }
  task_->sessions.Round();
  {
    const FailingAllocations failing(FailingAllocations::Where::kThisThread);
    row.c_reentrust_status = kGivenUp;
    session->Hold(row, Progress::kSettling);
    session.reset();
  }
  task_->sessions.Round();
  SendTextsForHost(*task_);
  EXPECT_EQ(Containing(host_->statuses, "[SessionWatch]内存不足").size(), 1u);

  const std::string log = ErrorLog();
  const std::string fields = "请人工核对。[l_reentrust_serial_no=1][c_reentrust_status=";
  EXPECT_THAT(log, HasSubstr(StrCat("委托已下达，撤补表尚未更新，线程恢复后仍可能更新，", fields,
                                    "5][l_new_entrust_serial_no=901]")));
  EXPECT_THAT(log, HasSubstr(StrCat("补单失败：，撤补表尚未更新，线程恢复后仍可能更新，", fields, "4]")));
  EXPECT_EQ(CountOccurrences(log, "[Unsettled]"), 3u);
}

// A Tuxedo client whose session fails as it is ended, and leaves memory short for what comes after.
int REENTRUST_STDCALL Succeeds() { return 0; }
int REENTRUST_STDCALL Initialises(TPINIT*) { return 0; }
int REENTRUST_STDCALL NoContext(long* context, long) { return static_cast<int>(*context = 0); }
char* REENTRUST_STDCALL Allocates(const char*, const char*, long size) {
  return static_cast<char*>(std::calloc(1, static_cast<std::size_t>(size)));
}
void REENTRUST_STDCALL Frees(char* buffer) { std::free(buffer); }
int REENTRUST_STDCALL FailsToEnd(long, long) {
  const std::runtime_error error("context gone");
  FailNextAllocations(2);
  throw error;
}

// Memory runs out just as a handler reports what went wrong: a driver error on a query thread, an error that is itself
// a failed allocation in a pass, and a Tuxedo session that fails to end. The text is dropped, and nothing else: no
// exception leaves the thread, and the pass still recovers its rows.
TEST_P(OutOfMemory, WhileAHandlerReportsStopsNothing) {
  int reported = 0;
  const auto short_after = [&](std::string_view text, int stop_after) {
    reported = 0;
    host_->intercept = [&, text, stop_after](const platform::Message& message) -> std::optional<std::intptr_t> {
      const auto* block = reinterpret_cast<const THostStatusBlock*>(message.wparam);
      if (message.id != WM_HOST_STATUS || !Contains(block->Text, text)) return std::nullopt;
      FailNextAllocations(3);
      if (++reported == stop_after) task_->RequestStop();
      return 0;
    };
  };

  database().Execute("alter table treentrusts rename to treentrusts_away");
  short_after("查询出错", 3);
  EXPECT_NO_THROW(QueryEntrustData(*task_, 2));
  FailNextAllocations(0);  // what the stop left unused
  EXPECT_EQ(reported, 3);
  database().Execute("alter table treentrusts_away rename to treentrusts");

  task_->ClearStop();
  database().Add({Stock(1), Stock(2), HongKong(3)});
  Read();
  during_call_ = [] { throw std::bad_alloc(); };
  short_after("出错：std::bad_alloc", 0);
  EXPECT_NO_THROW(RunOrderPass(*worker_));
  FailNextAllocations(0);
  EXPECT_EQ(reported, 1);
  host_->intercept = nullptr;
  during_call_ = nullptr;
  Read();
  Pass();
  EXPECT_EQ(database().Outcomes(), "7 7 5:903");  // the basket's call may have placed 1 and 2

  task_->RequestStop();
  const TuxedoClient client{.tpinit = Initialises,
                            .tpterm = Succeeds,
                            .tpalloc = Allocates,
                            .tpfree = Frees,
                            .tpgetctxt = NoContext,
                            .tpsetctxt = FailsToEnd};
  EXPECT_NO_THROW(DealReentrustData(*task_, 4, client));
  EXPECT_THAT(ErrorLog(), HasSubstr("关闭Tuxedo出错：std::bad_alloc"));
}

// Memory runs out on every thread but the test's while a basket's call is out, its rows in hand, and a stop comes; then
// it comes back. No thread dies, and each row ends placed in the table, waiting and never sent, or '7' with a line.
TEST_P(OutOfMemory, OnEveryOtherThreadEndsNoThreadAndLosesNoRow) {
  std::vector<Order> orders;
  for (std::int32_t serial_no = 1; serial_no <= 20; ++serial_no) orders.push_back(Stock(serial_no));
  database().Add(orders);
  Read();
  std::optional<SessionWatchdog> watchdog(
      std::in_place, *task_, SessionWatchdog::Timing{.round = std::chrono::milliseconds(10), .stop_patience = {}});
  std::optional<FailingAllocations> failing;
  std::atomic<bool> in_call = false;
  std::atomic<bool> passed = false;
  during_call_ = [&] {
    in_call = true;
    while (!failing) std::this_thread::yield();
  };
  std::thread pass([&] {
    try {
      Pass();
    } catch (...) {
      // as at the top of a processing thread
    }
    passed = true;
  });
  ASSERT_TRUE(WaitUntil([&] { return in_call.load(); }));
  task_->RequestStop();
  failing.emplace(FailingAllocations::Where::kOtherThreads);
  const bool pass_ended = WaitUntil([&] { return passed && task_->log.MemoryRanOut(); });  // and the writer failed
  failing.reset();
  pass.join();
  ASSERT_TRUE(pass_ended);
  ASSERT_TRUE(WaitUntil([&] { return watchdog->FinishStop(); }));

  EXPECT_EQ(Containing(host_->statuses, "[SessionWatch]内存不足").size(), 1u);
  watchdog.reset();  // before the log that it uses
  const std::string log = ErrorLog();
  const std::string table = database().Outcomes();
  const std::vector<std::string_view> outcomes = Split(table, ' ');
  ASSERT_EQ(outcomes.size(), orders.size());
  for (std::size_t row = 1; row <= outcomes.size(); ++row) {
    const std::string_view outcome = outcomes[row - 1];
    if (outcome == "7") {
      EXPECT_THAT(log, HasSubstr(StrCat("[l_reentrust_serial_no=", row, "][c_reentrust_status=")));
    } else {
      EXPECT_EQ(outcome, StrCat("5:", 900 + row));
    }
  }
}

}  // namespace
}  // namespace reentrust::test
