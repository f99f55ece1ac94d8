// The record that an operator reads: a line counts once it is in the error log or with the host, and nothing that
// the task could keep is lost for want of a file or of memory.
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
  SessionWatchdog watchdog(*task_, {.round = std::chrono::milliseconds(10), .stop_patience = {}});
  ASSERT_TRUE(WaitUntil([&] { return watchdog.FinishStop(); }));
  const std::vector<std::string> told = Containing(host_->statuses, "[");
  ASSERT_EQ(Containing(told, "[WriteLog]错误日志无法写入").size(), 1u);
  EXPECT_THAT(
      Containing(told, "[错误日志]"),
      ElementsAre(HasSubstr("[Unsettled]委托已发送，尚未应答，委托结果未知，撤补表尚未更新，线程恢复后仍可能更新，"
                            "请人工核对。[l_reentrust_serial_no=2][c_reentrust_status=7]"),
                  HasSubstr("[Unsettled]反填撤补表失败，请人工核对。[l_reentrust_serial_no=1][c_reentrust_status=4]")));
  EXPECT_THAT(told.back(), StartsWith("6 [AwaitSessions]任务停止0秒后，线程所持委托均已记入错误日志或报送主机。"));

  std::filesystem::remove(ErrorLogPath());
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

// Memory runs out on every thread but the test's while a basket's call is out, its rows in hand, and a stop comes; then
// it comes back. No thread dies, and each row ends placed in the table, waiting and never sent, or '7' with a line.
TEST_P(OutOfMemory, OnEveryOtherThreadEndsNoThreadAndLosesNoRow) {
  std::vector<Order> orders;
  for (std::int32_t serial_no = 1; serial_no <= 20; ++serial_no) orders.push_back(Stock(serial_no));
  database().Add(orders);
  Read();
  SessionWatchdog watchdog(*task_, {.round = std::chrono::milliseconds(10), .stop_patience = {}});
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
  ASSERT_TRUE(WaitUntil([&] { return watchdog.FinishStop(); }));

  EXPECT_EQ(Containing(host_->statuses, "[SessionWatch]内存不足").size(), 1u);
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
