// Where a record counts as written: on the disk, in the file that its path names, once the write has returned.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include <gmock/gmock.h>

#include "support/date_text.h"
#include "support/write_log.h"
#include "tests/common/fixtures.h"

// The disk's side of a write: a test may hold it back, as a slow disk would.
namespace {

// Never destroyed: a writer that the test leaves blocked may come back to them while the process ends.
std::mutex disk_mutex;
std::condition_variable& disk_changed = *new std::condition_variable;
bool disk_held = false;
int syncs_waiting = 0;

}  // namespace

extern "C" int fdatasync(int file) {
  std::unique_lock lock(disk_mutex);
  ++syncs_waiting;
  disk_changed.notify_all();
  disk_changed.wait(lock, [] { return !disk_held; });
  --syncs_waiting;
  return fsync(file);
}

namespace reentrust {
namespace {

using test::FileContents;
using testing::HasSubstr;

class RecordFile : public testing::Test {
 protected:
  std::filesystem::path Logs() const { return folder_ / "Logs"; }
  std::filesystem::path ErrorLog() const {
    return Logs() / StrCat("Task_error_", FormatDateTime("yyyy-MM-dd", platform::Now()), ".log");
  }
  void WaitForWritten(std::uint64_t number) {
    ASSERT_TRUE(test::WaitUntil([&] { return log_->RecordsWritten() == number; }));
  }

  test::TempFolder folder_;
  std::optional<TQvWriteLog> log_{std::in_place, "Task", platform::PathToGbk(Logs()), 100, 0};
};

// The folder deleted or made again, or the file replaced, while the file is open: the record goes to the file that the
// path names, and the folder is made again. Where the path leads to no file that can be written, the record waits.
TEST_F(RecordFile, CountsOnlyInTheFileThatItsPathNames) {
  const std::function<void()> changes[] = {
      [&] { std::filesystem::remove_all(Logs()); },
      [&] {
        std::filesystem::remove_all(Logs());
        std::filesystem::create_directory(Logs());
      },
      [&] {
        std::filesystem::remove(ErrorLog());
        test::SetFileContents(ErrorLog(), "another\r\n");
      },
  };
  std::uint64_t number = log_->WriteRecord("first", "error");
  WaitForWritten(number);
  for (const auto& change : changes) {
    change();
    number = log_->WriteRecord(StrCat("after change ", number), "error");
    WaitForWritten(number);
    EXPECT_THAT(FileContents(ErrorLog()), HasSubstr(StrCat("after change ", number - 1)));
  }
  EXPECT_THAT(FileContents(ErrorLog()), testing::StartsWith("another\r\n"));

  std::filesystem::remove_all(Logs());
  test::SetFileContents(Logs(), "a file where the folder was");
  log_->WriteRecord("kept", "error");
  ASSERT_TRUE(test::WaitUntil([&] { return log_->RecordsFailing(); }));
  const std::vector<TQvWriteLog::Loan> loans = log_->Lend();
  ASSERT_EQ(loans.size(), 2u);  // why, then the record
  EXPECT_EQ(loans[1].number(), 5u);
  EXPECT_THAT(loans[1].text(), testing::EndsWith("]: kept"));
  EXPECT_EQ(log_->RecordsWritten(), 4u);
  EXPECT_FALSE(log_->AllOnRecord());
}

// A record whose write has returned is still only in the system's cache until the disk has it.
TEST_F(RecordFile, CountsOnlyOnceTheDiskHasIt) {
  {
    const std::lock_guard lock(disk_mutex);
    disk_held = true;
  }
  log_->WriteRecord("first", "error");
  {
    std::unique_lock lock(disk_mutex);
    ASSERT_TRUE(disk_changed.wait_for(lock, std::chrono::seconds(60), [] { return syncs_waiting > 0; }));
  }
  EXPECT_THAT(FileContents(ErrorLog()), HasSubstr("first"));
  EXPECT_EQ(log_->RecordsWritten(), 0u);
  EXPECT_FALSE(log_->AllOnRecord());
  {
    const std::lock_guard lock(disk_mutex);
    disk_held = false;
  }
  disk_changed.notify_all();
  WaitForWritten(1);
  EXPECT_TRUE(log_->AllOnRecord());
}

// A write that does not return, as on a share that hangs, counts as failing after a few seconds; the record is written
// once the file takes it. A logger destroyed meanwhile does not wait for it.
TEST_F(RecordFile, AWriteThatDoesNotReturnCountsAsFailing) {
  std::filesystem::create_directory(Logs());
  ASSERT_EQ(mkfifo(ErrorLog().c_str(), 0600), 0);
  log_->WriteRecord("waits", "error");
  ASSERT_TRUE(test::WaitUntil([&] { return log_->RecordsFailing(); }));
  std::vector<TQvWriteLog::Loan> loans = log_->Lend();
  ASSERT_EQ(loans.size(), 2u);
  EXPECT_THAT(loans[0].text(), HasSubstr("秒未返回"));
  for (TQvWriteLog::Loan& loan : loans) loan.Answer(true);
  EXPECT_EQ(log_->Where(loans[1].number()), TQvWriteLog::Place::kWithHost);
  EXPECT_TRUE(log_->AllOnRecord());

  log_.reset();
  const int reader = open(ErrorLog().c_str(), O_RDONLY);
  ASSERT_GE(reader, 0);
  std::string written;
  char buffer[256];
  for (ssize_t size; (size = read(reader, buffer, sizeof buffer)) > 0;) written.append(buffer, size);
  close(reader);
  EXPECT_THAT(written, HasSubstr("]: waits"));
}

}  // namespace
}  // namespace reentrust
