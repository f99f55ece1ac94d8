// Where a record counts as written: on the disk, in the file that its path names, once the write has returned.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdarg>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <gmock/gmock.h>

#include "support/date_text.h"
#include "support/log_file.h"
#include "support/write_log.h"
#include "tests/common/fixtures.h"

// The disk's side of a write: a test may hold it back, as a slow disk would, have it fail, and see which files and
// folders it syncs.
namespace {

// Never destroyed: a writer that the test leaves blocked may come back to them while the process ends.
std::mutex disk_mutex;
std::condition_variable& disk_changed = *new std::condition_variable;
bool disk_held = false;
int syncs_waiting = 0;
int locks_waiting = 0;  // for a file's lock, which another writer holds

constexpr std::size_t kUnlimited = SIZE_MAX;

// What goes wrong with the calls on the paths in `folder`.
struct Faults {
  std::string folder;
  std::size_t space = kUnlimited;  // bytes that writes take before there is no space left
  int syncs_failing = 0;
  int cuts_failing = 0;
  std::thread::id syncs_fail_on;   // once the disk is no longer held, that thread's syncs fail
  std::string unreadable_folder;   // may be passed, but not opened
  std::vector<std::string> syncs;  // "fdatasync PATH" or "fsync PATH", in their order
};
std::mutex& faults_mutex = *new std::mutex;
Faults& faults = *new Faults;

// The path of the open file, when it lies in the folder that faults hit.
std::optional<std::string> FaultyPath(int file) {
  if (faults.folder.empty()) return std::nullopt;
  char path[4096];
  const ssize_t size = readlink(("/proc/self/fd/" + std::to_string(file)).c_str(), path, sizeof path);
  if (size < 0 || !std::string_view(path, size).starts_with(faults.folder)) return std::nullopt;
  return std::string(path, size);
}

// Whether a call fails now, with `error`: `failing` counts the calls that are still to fail.
bool Fails(int& failing, int error) {
  if (failing == 0) return false;
  --failing;
  errno = error;
  return true;
}

}  // namespace

extern "C" ssize_t write(int file, const void* bytes, size_t size) {
  const std::lock_guard lock(faults_mutex);
  if (FaultyPath(file)) {
    if (faults.space == 0) {
      errno = ENOSPC;
      return -1;
    }
    size = std::min(size, faults.space);
    if (faults.space != kUnlimited) faults.space -= size;
  }
  return syscall(SYS_write, file, bytes, size);
}

extern "C" int ftruncate(int file, off_t size) noexcept {
  const std::lock_guard lock(faults_mutex);
  if (FaultyPath(file) && Fails(faults.cuts_failing, EIO)) return -1;
  return static_cast<int>(syscall(SYS_ftruncate, file, size));
}

extern "C" int fsync(int file) {
  const std::lock_guard lock(faults_mutex);
  if (const std::optional<std::string> path = FaultyPath(file)) faults.syncs.push_back("fsync " + *path);
  return static_cast<int>(syscall(SYS_fsync, file));
}

extern "C" int fdatasync(int file) {
  bool faulty = false;
  {
    const std::lock_guard lock(faults_mutex);
    if (const std::optional<std::string> path = FaultyPath(file)) {
      faults.syncs.push_back("fdatasync " + *path);
      if (Fails(faults.syncs_failing, EIO)) return -1;
      faulty = true;
    }
  }
  {
    std::unique_lock lock(disk_mutex);
    ++syncs_waiting;
    disk_changed.notify_all();
    disk_changed.wait(lock, [] { return !disk_held; });
    --syncs_waiting;
  }
  const std::lock_guard lock(faults_mutex);
  if (faulty && faults.syncs_fail_on == std::this_thread::get_id()) {
    errno = EIO;
    return -1;
  }
  return static_cast<int>(syscall(SYS_fdatasync, file));
}

extern "C" int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if ((flags & (O_CREAT | O_TMPFILE)) != 0) {
    va_list arguments;
    va_start(arguments, flags);
    mode = va_arg(arguments, mode_t);
    va_end(arguments);
  }
  {
    const std::lock_guard lock(faults_mutex);
    if ((flags & O_DIRECTORY) != 0 && !faults.unreadable_folder.empty() && faults.unreadable_folder == path) {
      errno = EACCES;
      return -1;
    }
  }
  return static_cast<int>(syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}

extern "C" int flock(int file, int operation) noexcept {
  const bool waits = (operation & LOCK_EX) != 0;
  if (waits) {
    const std::lock_guard lock(disk_mutex);
    ++locks_waiting;
    disk_changed.notify_all();
  }
  const int result = static_cast<int>(syscall(SYS_flock, file, operation));
  if (waits) {
    const std::lock_guard lock(disk_mutex);
    --locks_waiting;
  }
  return result;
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

// A log file on a disk that fails.
class LogFileOnAFailingDisk : public testing::Test {
 protected:
  LogFileOnAFailingDisk() {
    Disk([&](Faults& disk) { disk.folder = folder_.string(); });
  }
  ~LogFileOnAFailingDisk() override {
    Disk([](Faults& disk) { disk = {}; });
  }

  std::filesystem::path Logs() const { return folder_ / "Logs"; }
  std::filesystem::path PathOf(std::string_view stem) const { return Logs() / StrCat(stem, "_2024-03-05.log"); }

  static void Disk(const std::function<void(Faults&)>& change) {
    const std::lock_guard lock(faults_mutex);
    change(faults);
  }
  static std::vector<std::string> TakeSyncs() {
    const std::lock_guard lock(faults_mutex);
    return std::exchange(faults.syncs, {});
  }

  static constexpr platform::DateTime kDay{2024, 3, 5};
  const test::TempFolder temp_;
  const std::filesystem::path folder_ = std::filesystem::canonical(temp_.path());
};

// An append that fails leaves no part of itself in the file, nor does a sync that fails after its bytes landed: the
// same bytes appended again are there once and whole. Where the cut back fails, nothing is appended until it succeeds.
TEST_F(LogFileOnAFailingDisk, HoldsEachAppendOnceAndWhole) {
  struct Case {
    const char* failure;
    std::size_t space;
    int syncs_failing;
    int cuts_failing;
    bool kept;  // a run of records; an ordinary line is not
    int tries_failing;
  };
  const Case cases[] = {
      {"a short write, then no space", 3, 0, 0, true, 1},
      {"an ordinary line's short write, then no space", 3, 0, 0, false, 1},
      {"a sync after the bytes landed", kUnlimited, 1, 0, true, 1},
      {"a short write whose cut fails, and fails again at the next try", 3, 0, 2, true, 2},
      {"a sync whose cut fails", kUnlimited, 1, 1, true, 1},
  };
  for (const Case& failing : cases) {
    SCOPED_TRACE(failing.failure);
    const std::string stem = StrCat("case", &failing - cases);
    TLogFile file(Logs() / stem, 100);
    ASSERT_TRUE(file.AppendAndKeep("first\r\n", kDay));
    Disk([&](Faults& disk) {
      disk.space = failing.space;
      disk.syncs_failing = failing.syncs_failing;
      disk.cuts_failing = failing.cuts_failing;
    });
    int tries_failed = 0;
    for (bool written = false; !written && tries_failed < 5;) {
      try {
        constexpr std::string_view kRun = "second\r\nthird\r\n";
        written = failing.kept ? file.AppendAndKeep(kRun, kDay) : (file.Append(kRun, kDay), true);
      } catch (const std::system_error&) {
        ++tries_failed;
        Disk([](Faults& disk) { disk.space = kUnlimited; });
      }
    }
    EXPECT_EQ(tries_failed, failing.tries_failing);
    EXPECT_EQ(FileContents(PathOf(stem)), "first\r\nsecond\r\nthird\r\n");
  }
}

// Two writers of one file, as two hosts started from one folder are: one whose sync fails while the other appends cuts
// back only its own bytes, and the other's, kept, stay in the file.
TEST_F(LogFileOnAFailingDisk, ACutTakesOnlyTheBytesOfTheWriterThatMadeIt) {
  TLogFile one(Logs() / "Task_error", 100), other(Logs() / "Task_error", 100);
  ASSERT_TRUE(one.AppendAndKeep("one 1\r\n", kDay));
  ASSERT_TRUE(other.AppendAndKeep("other 1\r\n", kDay));
  {
    const std::lock_guard lock(disk_mutex);
    disk_held = true;
  }
  std::thread failing([&] {
    Disk([](Faults& disk) { disk.syncs_fail_on = std::this_thread::get_id(); });
    EXPECT_THROW(one.AppendAndKeep("one 2\r\n", kDay), std::system_error);
  });
  std::unique_lock lock(disk_mutex);
  ASSERT_TRUE(disk_changed.wait_for(lock, std::chrono::seconds(60), [] { return syncs_waiting == 1; }));
  lock.unlock();
  std::thread kept([&] { EXPECT_TRUE(other.AppendAndKeep("other 2\r\n", kDay)); });
  lock.lock();
  // Waiting for the lock, or, were there none, for the disk with its bytes in the file.
  ASSERT_TRUE(disk_changed.wait_for(lock, std::chrono::seconds(60), [] { return syncs_waiting + locks_waiting == 2; }));
  disk_held = false;
  lock.unlock();
  disk_changed.notify_all();
  failing.join();
  kept.join();
  ASSERT_TRUE(one.AppendAndKeep("one 2\r\n", kDay));
  EXPECT_EQ(FileContents(PathOf("Task_error")), "one 1\r\nother 1\r\nother 2\r\none 2\r\n");
}

// Whichever open made the file or its folder, the first Keep after an open puts their names on the disk; a Keep after
// that syncs the file alone.
TEST_F(LogFileOnAFailingDisk, KeepsTheNamesThatLeadToTheFile) {
  const std::function<void(TLogFile&)> makings[] = {
      [&](TLogFile& file) {  // by a first write that is refused, as an ordinary line's may be
        Disk([](Faults& disk) { disk.space = 0; });
        EXPECT_THROW(file.Append("refused\r\n", kDay), std::system_error);
        Disk([](Faults& disk) { disk.space = kUnlimited; });
      },
      [&](TLogFile&) { const LogTarget made_the_folder("Task", platform::PathToGbk(Logs()), 100); },
      [&](TLogFile&) {
        std::filesystem::create_directory(Logs());
        test::SetFileContents(PathOf("Task_error"), "an earlier run's\r\n");
      },
  };
  const std::string file_sync = "fdatasync " + PathOf("Task_error").string();
  for (const auto& making : makings) {
    std::filesystem::remove_all(Logs());
    TakeSyncs();
    TLogFile file(Logs() / "Task_error", 100);
    making(file);
    ASSERT_TRUE(file.AppendAndKeep("line\r\n", kDay));
    EXPECT_THAT(TakeSyncs(),
                testing::IsSupersetOf({file_sync, "fsync " + Logs().string(), "fsync " + folder_.string()}));
    ASSERT_TRUE(file.AppendAndKeep("next\r\n", kDay));
    EXPECT_THAT(TakeSyncs(), testing::ElementsAre(file_sync));
  }
}

// A folder above the file that may be passed but not read leaves its names to the system, and the logger says so once.
TEST_F(LogFileOnAFailingDisk, AFolderThatCannotBeOpenedIsLeftToTheSystem) {
  Disk([&](Faults& disk) { disk.unreadable_folder = folder_.string(); });
  {
    TQvWriteLog log("Task", platform::PathToGbk(Logs()), 100, 0);
    for (std::uint64_t record = 1; record <= 2; ++record) {
      log.WriteRecord(StrCat("record ", record), "error");
      ASSERT_TRUE(test::WaitUntil([&] { return log.RecordsWritten() == record; }));
    }
    EXPECT_THAT(TakeSyncs(), testing::Contains("fsync " + Logs().string()));
  }
  const std::string today = FormatDateTime("yyyy-MM-dd", platform::Now());
  EXPECT_THAT(FileContents(Logs() / StrCat("Task_error_", today, ".log")), HasSubstr("record 2"));
  const std::string noted = FileContents(Logs() / StrCat("Task_WriteLogError_", today, ".log"));
  const auto notes = Split(noted, '\n');
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_THAT(notes[0], HasSubstr(platform::PathToGbk(folder_)));
}

}  // namespace
}  // namespace reentrust
