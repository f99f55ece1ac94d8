// The host's output while its reader stops or its disk is full: what the task is told, and what is written.
#include <fcntl.h>
#include <gmock/gmock.h>

#include <csignal>
#include <mutex>
#include <optional>

#include "platform/posix/descriptor.h"
#include "status_texts.h"
#include "support/text.h"
#include "tests/common/fixtures.h"

namespace reentrust::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

enum class Fault { kReaderStops, kDiskFull };

// Standard output over a small pipe, which takes a few bytes at a time, as a slow reader would. The fault is made
// before the first text and mended when the test says.
class HostOutput : public testing::TestWithParam<Fault> {
 protected:
  HostOutput() {
    std::signal(SIGPIPE, SIG_IGN);
    int ends[2];
    platform::Checked(pipe2(ends, O_CLOEXEC), "pipe2");
    read_end_.emplace(ends[0]);
    write_end_.emplace(ends[1]);
    platform::Checked(fcntl(ends[1], F_SETPIPE_SZ, kCapacity), "fcntl");
    if (GetParam() == Fault::kReaderStops) write_end_->WriteAll(std::string(kCapacity, '\n'));
    refusing_ = GetParam() == Fault::kDiskFull;
    output_.Start();
  }

  // A write that blocks must not keep the output from ending.
  ~HostOutput() override {
    if (!reader_.joinable()) read_end_.reset();
  }

  void Mend() {
    refusing_ = false;
    reader_ = std::jthread([this] {
      char bytes[512];
      for (ssize_t size; (size = read(read_end_->get(), bytes, sizeof bytes)) > 0;) {
        const std::lock_guard lock(mutex_);
        read_.append(bytes, static_cast<std::size_t>(size));
      }
    });
  }

  // The answer to a status text, as the task sends it.
  std::intptr_t Send(const char* text, std::uint32_t record_no = 0, std::uint32_t in_file = 0) {
    return statuses_.Take(
        {.HostRecord = &host_record_, .Kind = 6, .Text = text, .RecordNo = record_no, .RecordsInFile = in_file});
  }

  std::vector<std::string> Notices() {
    const std::lock_guard lock(mutex_);
    return notices_;
  }

  [[nodiscard]] bool WaitForNotices(std::size_t count) {
    return WaitUntil([&] { return Notices().size() >= count; });
  }

  // What the output has written, once it is `expected`.
  std::string Written(std::string_view expected) {
    std::string written;
    (void)WaitUntil([&] {
      const std::lock_guard lock(mutex_);
      written = read_.substr(std::min(read_.find_first_not_of('\n'), read_.size()));
      return written == expected;
    });
    return written;
  }

  // The trouble that the output says first.
  std::string TroubleNotice() const {
    return GetParam() == Fault::kReaderStops ? "standard output has not taken a write for 3 s; the host keeps "
                                             : "standard output fails (No space left on device); the host keeps ";
  }

 private:
  static constexpr int kCapacity = 4096;

  std::optional<platform::Descriptor> read_end_;
  std::jthread reader_;
  std::optional<platform::Descriptor> write_end_;  // after the reader, which ends when this is closed
  std::mutex mutex_;
  std::string read_;
  std::vector<std::string> notices_;
  std::atomic<bool> refusing_ = false;
  TTaskHostRecord host_record_{};

 protected:
  sim::Output output_{"standard output",
                      [this](std::string_view bytes) -> platform::WriteOutcome {
                        if (refusing_) return {.error = std::make_error_code(std::errc::no_space_on_device)};
                        const ssize_t size =
                            write(write_end_->get(), bytes.data(), std::min<std::size_t>(bytes.size(), 5));
                        if (size < 0) return {.error = std::error_code(errno, std::generic_category())};
                        return {.written = static_cast<std::size_t>(size)};
                      },
                      [this](std::string_view notice) {
                        const std::lock_guard lock(mutex_);
                        notices_.emplace_back(notice);
                      }};
  sim::StatusTexts statuses_{output_};
};
INSTANTIATE_TEST_SUITE_P(, HostOutput, testing::Values(Fault::kReaderStops, Fault::kDiskFull));

TEST_P(HostOutput, KeepsTheTextsInOrderAndWritesEachOnceWhenItCan) {
  EXPECT_EQ(Send("hint"), HOST_STATUS_PENDING);
  EXPECT_EQ(Send("[Unsettled] 1", 1), HOST_STATUS_PENDING);
  EXPECT_EQ(Send("[Unsettled] 1", 1), HOST_STATUS_PENDING);
  EXPECT_EQ(Send("[Unsettled] 2", 2), HOST_STATUS_PENDING);
  ASSERT_TRUE(WaitForNotices(1));
  EXPECT_THAT(Notices()[0], StartsWith(TroubleNotice()));
  EXPECT_THAT(output_.HeldRecords(), ElementsAre(1u, 2u));

  Mend();
  ASSERT_TRUE(WaitForNotices(2));
  EXPECT_EQ(Notices()[1], "standard output has caught up: the host has written all the texts that it kept");
  EXPECT_THAT(output_.HeldRecords(), IsEmpty());
  EXPECT_EQ(Send("[Unsettled] 2", 2), 0);
  EXPECT_EQ(Send("[Unsettled] 1", 1), 0);
  EXPECT_EQ(Send("[Unsettled] 3", 3), 0);
  EXPECT_EQ(Written("status 6 hint\nstatus 6 [Unsettled] 1\nstatus 6 [Unsettled] 2\nstatus 6 [Unsettled] 3\n"),
            "status 6 hint\nstatus 6 [Unsettled] 1\nstatus 6 [Unsettled] 2\nstatus 6 [Unsettled] 3\n");
  EXPECT_EQ(Notices().size(), 2u);
}

// At the end it does not wait for an output in trouble, and still writes what it keeps if it can.
TEST_P(HostOutput, AtTheEndSaysHowManyTextsItCouldNotWrite) {
  EXPECT_EQ(Send("hint"), HOST_STATUS_PENDING);
  EXPECT_EQ(Send("[Unsettled] 1", 1), HOST_STATUS_PENDING);
  ASSERT_TRUE(WaitForNotices(1));
  EXPECT_EQ(output_.Finish(), 2u);
  Mend();
  EXPECT_EQ(Written("status 6 hint\nstatus 6 [Unsettled] 1\n"), "status 6 hint\nstatus 6 [Unsettled] 1\n");
}

// Once a later text says that the task's error log has lines of the record that the output holds, they no longer count
// as held, and the output drops them, but for the next one to be written. One that comes again is on record already.
TEST_P(HostOutput, LetsGoOfTheLinesOfTheRecordThatTheErrorLogHasSince) {
  std::vector<std::string> texts;
  for (int record_no = 1; record_no <= 30; ++record_no) texts.push_back(StrCat("[Unsettled] ", record_no));
  for (std::uint32_t record_no = 1; record_no <= 30; ++record_no)
    EXPECT_EQ(Send(texts[record_no - 1].c_str(), record_no), HOST_STATUS_PENDING) << record_no;
  EXPECT_EQ(output_.HeldRecords().size(), 30u);
  EXPECT_EQ(Send("hint", 0, 20), HOST_STATUS_PENDING);
  EXPECT_THAT(output_.HeldRecords(), ElementsAre(21u, 22u, 23u, 24u, 25u, 26u, 27u, 28u, 29u, 30u));
  EXPECT_EQ(Send(texts[6].c_str(), 7, 20), 0);
  EXPECT_EQ(Send(texts[29].c_str(), 30, 10), HOST_STATUS_PENDING);  // a lower count lets go of nothing more
  EXPECT_EQ(output_.HeldRecords().size(), 10u);
  EXPECT_EQ(Send("[Unsettled] 31", 31, 30), HOST_STATUS_PENDING);
  EXPECT_THAT(output_.HeldRecords(), ElementsAre(31u));

  Mend();
  ASSERT_TRUE(WaitUntil([&] { return output_.HeldRecords().empty(); }));
  EXPECT_EQ(Send("[Unsettled] 31", 31, 30), 0);
  EXPECT_EQ(Written("status 6 [Unsettled] 1\nstatus 6 hint\nstatus 6 [Unsettled] 31\n"),
            "status 6 [Unsettled] 1\nstatus 6 hint\nstatus 6 [Unsettled] 31\n");
}

// The note that memory ran out is written as any text is: the end does not wait for it while the output blocks or
// fails, and it comes first, once, when the output takes texts again.
TEST_P(HostOutput, AtTheEndDoesNotWaitForTheNoteThatMemoryRanOut) {
  output_.NoteMemoryRanOut();
  EXPECT_EQ(Send("hint"), HOST_STATUS_PENDING);
  std::atomic<bool> finished = false;
  std::size_t lost = 0;
  std::jthread end([&] {
    lost = output_.Finish();
    finished = true;
  });
  EXPECT_TRUE(WaitUntil([&] { return finished.load(); }));
  Mend();
  end.join();
  EXPECT_EQ(lost, 1u);
  const std::string expected = StrCat(
      "reentrust-host: memory ran out; the host skipped what needed it, and answered each status text that it could "
      "not take as not yet kept: the task sends again those that are lines of its record, and no other\n",
      "status 6 hint\n");
  EXPECT_EQ(Written(expected), expected);
}

// Where the output is a file, a line of the record counts as taken only once a sync after its last byte has succeeded;
// other texts are not synced. After a sync that fails, whether the file has the line is not known, and no later sync
// would tell: the line is written again, whole.
TEST(HostOutputOnDisk, TakesALineOfTheRecordOnceItIsOnTheDisk) {
  std::mutex mutex;
  std::string written;
  std::vector<std::string> synced;  // what had been written at each sync
  std::atomic<int> failing_syncs = 0;
  sim::Output output(
      "standard output",
      [&](std::string_view bytes) -> platform::WriteOutcome {
        const std::lock_guard lock(mutex);
        written += bytes.substr(0, 5);
        return {.written = std::min<std::size_t>(bytes.size(), 5)};
      },
      {},
      [&] {
        const std::lock_guard lock(mutex);
        synced.push_back(written);
        if (failing_syncs == 0) return std::error_code();
        --failing_syncs;
        return std::make_error_code(std::errc::io_error);
      });
  output.Start();
  sim::StatusTexts statuses(output);
  const TTaskHostRecord task{};
  const auto send = [&](const char* text, std::uint32_t record_no) {
    return statuses.Take({.HostRecord = &task, .Kind = 6, .Text = text, .RecordNo = record_no});
  };
  const auto wrote = [&] {
    const std::lock_guard lock(mutex);
    return std::pair(written, synced);
  };

  EXPECT_EQ(send("hint", 0), 0);
  EXPECT_EQ(send("[Unsettled] 1", 1), 0);
  EXPECT_EQ(wrote(), std::pair(std::string("status 6 hint\nstatus 6 [Unsettled] 1\n"),
                               std::vector<std::string>{"status 6 hint\nstatus 6 [Unsettled] 1\n"}));
  failing_syncs = 1;
  EXPECT_EQ(send("[Unsettled] 2", 2), HOST_STATUS_PENDING);
  EXPECT_TRUE(WaitUntil([&] { return send("[Unsettled] 2", 2) == 0; }));
  EXPECT_EQ(send("hint", 0), 0);
  const std::string all = "status 6 hint\nstatus 6 [Unsettled] 1\nstatus 6 [Unsettled] 2\nstatus 6 [Unsettled] 2\n";
  EXPECT_EQ(wrote(),
            std::pair(all + "status 6 hint\n", std::vector<std::string>{"status 6 hint\nstatus 6 [Unsettled] 1\n",
                                                                        all.substr(0, all.size() - 23), all}));
}

}  // namespace
}  // namespace reentrust::test
