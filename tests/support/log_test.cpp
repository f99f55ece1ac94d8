/*
 * Exercises the two loggers and the TLogFile class on real files in a temporary folder. The
 * loggers write in the background, so a test either lets the logger go out of scope, which
 * finishes the accepted records, or polls with WaitUntil before it reads. The TLogFile tests call
 * it directly and pass in the day, and where it matters the milliseconds, so that no test has to
 * wait for a minute or a date to pass.
 */
#include <gmock/gmock.h>

#include <fstream>

#include "support/host_files.h"
#include "support/write_log.h"
#include "support/write_log_ex.h"
#include "tests/common/fixtures.h"

namespace reentrust {
namespace {

using test::FileContents;

// Each run of digits as one '9': the form of a line, whatever its time and thread.
std::string Form(std::string_view text) {
  std::string form;
  for (const char c : text) {
    const bool digit = c >= '0' && c <= '9';
    // A digit is dropped when the form already ends in 9, so "140307.250" becomes "9.9".
    if (!digit || !form.ends_with('9')) form += digit ? '9' : c;
  }
  return form;
}

class Log : public testing::Test {
 protected:
  std::string Dir() const { return platform::PathToGbk(folder_.path()); }
  std::string Written(std::string_view part) const { return test::ContentsOfFilesNamed(folder_.path(), part); }

  // Outlives the loggers and files that a test body declares, so they are closed before the folder
  // goes.
  test::TempFolder folder_;
};

TEST_F(Log, EveryAcceptedRecordIsWrittenBeforeTheLoggerEnds) {
  // Level 1 admits records of level 0 and 1, and drops "too fine" at 2.
  const test::ScopedFile ini(ServerInfoPath(), "[WriteLog]\nLogLevel=1\n");
  {
    TQvWriteLog log("Task", Dir(), 100);
    log.Write(" abc ", " error ", 0);
    log.Write("too fine", "error", 2);
    for (int i = 0; i < 5000; ++i) log.Write("x", "Msg", 1);
  }
  EXPECT_EQ(Form(Written("Task_error_2")), "9.9[9][9]: abc\r\n");
  // The time takes 10 characters, so the bracket with the level starts at index 10.
  EXPECT_EQ(Written("Task_error_2").find("[0]"), std::string_view("140307.250").size());
  // Each record ends in a newline, so splitting 5000 of them gives one more, empty, piece.
  EXPECT_EQ(Split(Written("Task_Msg_"), '\n').size(), 5001u);
}

TEST_F(Log, ARecordThatCannotBeWrittenIsReportedOnce) {
  TQvWriteLog log("Task", Dir(), 100, 0);
  log.Write("lost", "no/such/folder", 0);
  EXPECT_TRUE(test::WaitUntil([&] { return Contains(Written("Task_WriteLogError_"), "WriteLog失败:"); }));
}

// With twenty tries and their pauses for each record, this would outlast the test's time limit.
TEST_F(Log, ALoggerThatCanWriteNothingStillEnds) {
  // With a plain file where the folder should be, no log can be created below it, not even the one
  // for errors.
  test::SetFileContents(folder_ / "file", "not a folder");
  {
    TQvWriteLog log("Task", Dir() + "/file", 100, 0);
    TqvWriteLogEx call_log("Call", Dir() + "/file", 100, "");
    for (int i = 0; i < 5000; ++i) log.Write("x", "error", 0);
    call_log.WriteLog("x", "", 0);
  }
  EXPECT_EQ(Written(""), "not a folder");
}

TEST_F(Log, AFullFileMovesAsideAtMostOnceAMinuteAndEachDayHasItsOwn) {
  test::SetFileContents(folder_ / "a_2024-03-05_1.log", "earlier run");
  // The limit is in megabytes, so this is 3 bytes, and the 4 of "full" already exceed it. At
  // 60'000 ms the minute is not yet over and "er" joins the same file; at 60'001 the file moves
  // aside, to _2 because _1 is taken.
  TLogFile file(folder_ / "a", 3.0 / (1024 * 1024));
  file.Append("full", {2024, 3, 5}, 0);
  file.Append("er", {2024, 3, 5}, 60'000);
  file.Append("new", {2024, 3, 5}, 60'001);
  file.Append("next day", {2024, 3, 6}, 60'002);
  EXPECT_EQ(FileContents(folder_ / "a_2024-03-05_1.log"), "earlier run");
  EXPECT_EQ(FileContents(folder_ / "a_2024-03-05_2.log"), "fuller");
  EXPECT_EQ(FileContents(folder_ / "a_2024-03-05.log"), "new");
  EXPECT_EQ(FileContents(folder_ / "a_2024-03-06.log"), "next day");
}

TEST_F(Log, TheSizeIsThatOfTheOpenFileWhereverItHasGone) {
  TLogFile file(folder_ / "a", 3.0 / (1024 * 1024));
  file.Append("full", {2024, 3, 5}, 0);
  std::error_code refused;
  std::filesystem::rename(folder_ / "a_2024-03-05.log", folder_ / "moved", refused);
  if (refused) GTEST_SKIP() << "an open file cannot be moved here";
  // The open file, now at `moved`, still measures 4 bytes against a limit of 3, so "new" starts a
  // fresh file at the path.
  file.Append("new", {2024, 3, 5}, 60'001);
  EXPECT_EQ(FileContents(folder_ / "moved"), "full");
  EXPECT_EQ(FileContents(folder_ / "a_2024-03-05.log"), "new");
}

// Deleted as a program deletes it, by its path while the log has it open, or replaced: what was appended there does not
// count, is cut from it, and goes again to the file that the path names.
TEST_F(Log, NothingCountsInAFileDeletedOrReplacedWhileOpen) {
  const std::filesystem::path logs = folder_ / "Logs", path = logs / "a_2024-03-05.log";
  const struct {
    std::function<void()> change;
    std::string written;
  } cases[] = {
      {[&] { std::filesystem::remove(path); }, "again"},
      {[&] {
         // Where an open file keeps its folder from being removed, the error is expected and
         // ignored.
         std::error_code not_empty_while_the_file_is_open;
         std::filesystem::remove_all(logs, not_empty_while_the_file_is_open);
       },
       "again"},
      {[&] {
         std::filesystem::rename(path, folder_ / "aside");
         test::SetFileContents(path, "another ");
       },
       "another again"},
  };
  for (const auto& [change, written] : cases) {
    SCOPED_TRACE(written);
    // Clears the previous case's files; `aside` lies outside this folder and lasts until the final
    // check.
    std::filesystem::remove_all(logs);
    TLogFile file(logs / "a", 100);
    ASSERT_TRUE(file.AppendAndKeep("first ", {2024, 3, 5}));
    change();
    // False tells the caller that the bytes do not count and must be appended again.
    EXPECT_FALSE(file.AppendAndKeep("again", {2024, 3, 5}));
    EXPECT_TRUE(file.AppendAndKeep("again", {2024, 3, 5}));
    EXPECT_EQ(FileContents(path), written);
  }
  EXPECT_EQ(FileContents(folder_ / "aside"), "first ");
}

// Made read-only while open, so that the path can no longer be opened for writing: what was kept there counts, and is
// not written again.
TEST_F(Log, WhatIsKeptCountsInAFileThatCanNoLongerBeOpenedForWriting) {
  const std::filesystem::path path = folder_ / "a_2024-03-05.log";
  TLogFile file(folder_ / "a", 100);
  ASSERT_TRUE(file.AppendAndKeep("first ", {2024, 3, 5}));
  using enum std::filesystem::perms;
  std::filesystem::permissions(path, owner_write | group_write | others_write, std::filesystem::perm_options::remove);
  // Opening for append leaves the contents alone. It can succeed despite the permissions, for
  // instance for root, and then there is nothing to test.
  const bool refused = !std::ofstream(path, std::ios::app);
  const bool kept = refused && file.AppendAndKeep("kept", {2024, 3, 5});
  // Write permission comes back before any skip or check can leave the test.
  std::filesystem::permissions(path, owner_write, std::filesystem::perm_options::add);
  if (!refused) GTEST_SKIP() << "a read-only file can be opened for writing here";
  EXPECT_TRUE(kept);
  EXPECT_EQ(FileContents(path), "first kept");
}

TEST_F(Log, AWriteThatDoesNotFitIsAFailure) {
  if (!std::filesystem::is_character_file("/dev/full")) GTEST_SKIP() << "no full device here";
  // This device opens normally but fails every write for lack of space, so the error has to
  // surface from the write.
  std::filesystem::create_symlink("/dev/full", folder_ / "a_2024-03-05.log");
  EXPECT_THROW(TLogFile(folder_ / "a", 1).Append("x", {2024, 3, 5}), std::system_error);
}

TEST_F(Log, TheCallLogHidesSignOnsAndHoldsBackQueries) {
  {
    TqvWriteLogEx log("Call", Dir(), 200, "");
    // The four characters of the session id become four spaces. The level -3 must not appear in
    // the line either, since Form would keep its minus sign.
    log.WriteLog("<vc_session_id>ABCD</vc_session_id>rest", " key ", -3);
    log.WriteLog("select 1", "key", 0);
    // Only the query itself is held back at this level; a text that merely contains "select" is
    // written.
    log.WriteLog("<vc_select_sql>", "key", 0);
    log.WriteLog("too fine", "key", 1);
  }
  EXPECT_EQ(Form(Written("Call_key_")),
            "[9]9-9-9 9:9:9.9[9][9]: <vc_session_id>    </vc_session_id>rest\r\n"
            "[9]9-9-9 9:9:9.9[9][9]: <vc_select_sql>\r\n");
  EXPECT_THAT(Written("Call_key_"), testing::HasSubstr(StrCat("\n[", platform::ProcessId(), "]")));
}

TEST_F(Log, TheCallLogFollowsItsIniFileWhileItRuns) {
  TqvWriteLogEx log("Call", Dir(), 200, "level.ini");
  const test::ScopedFile ini(platform::ExecutableFolder() / "level.ini", "[common]\nLogLevel=5\n");
  EXPECT_TRUE(test::WaitUntil([&] {
    // Written again on each try, because records from before the logger has noticed the new level
    // are dropped, not kept for later.
    log.WriteLog("select 1", "", 5);
    return Contains(Written("Call_"), "select 1");
  }));
}

}  // namespace
}  // namespace reentrust
