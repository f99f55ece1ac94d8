#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "platform/file.h"
#include "platform/gbk.h"
#include "platform/library.h"
#include "platform/process.h"
#include "platform/shared_memory.h"
#include "reentrust/libraries.h"
#include "tests/common/fixtures.h"

namespace reentrust::platform {
namespace {

TEST(Gbk, LiteralsAreGbkAndConvertBothWays) {
  const std::string utf8 = "a\xE6\x92\xA4\xE8\xA1\xA5";
  EXPECT_STREQ("a撤补", "a\xB3\xB7\xB2\xB9");
  EXPECT_EQ(GbkToUtf8("a撤补"), utf8);
  EXPECT_EQ(Utf8ToGbk(utf8), "a撤补");
  EXPECT_EQ(GbkToUtf8("a\xB3"), "a?");
  EXPECT_THAT(Utf8ToGbk("a\xF0\x9F\x98\x80z"), testing::AnyOf("a?z", "a??z"));
}

// The UTF-8 of 撤单 passes for GBK, as much of a library's Chinese does; GBK text hardly ever passes for UTF-8.
TEST(Gbk, ATextFromOutsideBecomesGbkWhateverItsEncoding) {
  const std::pair<std::string, std::string> cases[] = {
      {"a撤补 \x95\x5C\x96\x7C\x81\x7B\x80", "a撤补 \x95\x5C\x96\x7C\x81\x7B\x80"},
      {"a\xE6\x92\xA4\xE5\x8D\x95 \xE7\xAB\xAF\xE5\x8F\xA3\xE5\x8F\xB7", "a撤单 端口号"},
      {"撤\x95\x32\x82\x36单 \xA2\xE3", "撤?单 \x80"},
      {"a\xB3:\xFF\xE6\x92 z\xB3", "a?:?? z?"},
  };
  for (const auto& [text, gbk] : cases) EXPECT_EQ(ForeignToGbk(text), gbk) << text;
  EXPECT_THAT(ForeignToGbk("a\xF0\x9F\x98\x80z"), testing::AnyOf("a?z", "a??z"));
}

TEST(Gbk, CaseFoldingLeavesSecondBytesAlone) {
  EXPECT_EQ(ToUpper("a\x81\x61z"), "A\x81\x61Z");
  EXPECT_EQ(ToLower("A\x81\x41Z"), "a\x81\x41z");
}

TEST(SharedMemory, IsReadByNameUpToALimitWhileItsOwnerLives) {
  const std::string name = "ReentrustTest" + std::to_string(ProcessId());
  {
    const SharedBlock block(name, "abcdef");
    EXPECT_EQ(ReadSharedBlock(name, 3), "abc");
    EXPECT_STREQ(ReadSharedBlock(name, 100'000).value().c_str(), "abcdef");
    EXPECT_EQ(ReadSharedBlock(name + "0", 3), std::nullopt);
  }
  EXPECT_EQ(ReadSharedBlock(name, 3), std::nullopt);
}

TEST(Library, FindsExportsByName) {
  EXPECT_FALSE(Library::Load("no_such_library.dll"));
  const std::optional<Library> library = Library::Load("v5pubfunc.dll");
  ASSERT_TRUE(library);
  EXPECT_EQ(library->Find<StrToIntNEFunction>("StrToIntNE")("12"), 12);
  EXPECT_EQ(library->Find<StrToIntNEFunction>("NoSuchExport"), nullptr);
}

TEST(File, IsReplacedWholeWithNothingLeftBehind) {
  const test::TempFolder folder;
  WriteFileAtomically(folder / "file", "the first contents");
  WriteFileAtomically(folder / "file", "second");
  EXPECT_EQ(test::ContentsOfFilesNamed(folder.path(), ""), "second");
  EXPECT_THROW(WriteFileAtomically(folder / "missing" / "file", ""), std::system_error);
}

// Another writer's bytes stay whole, and so do those before a cut.
TEST(File, AppendsAtTheEndAfterACutOrAnothersAppend) {
  const test::TempFolder folder;
  AppendFile file(folder / "log"), other(folder / "log");
  file.Append("kept, torn");
  file.CutTo(5);
  other.Append(" theirs,");
  file.Append(" mine");
  file.Sync();
  EXPECT_EQ(test::FileContents(folder / "log"), "kept, theirs, mine");
  EXPECT_EQ(file.Size(), 18u);
}

// Two openings of a file, as two hosts that share a log, take its lock in turn; one that is closed lets go of it.
// Reading and appending stay open to all while it is held.
TEST(File, ItsLockIsHeldByOneOpeningAtATime) {
  const test::TempFolder folder;
  for (const bool by_closing : {false, true}) {
    SCOPED_TRACE(by_closing ? "closed" : "unlocked");
    std::optional<AppendFile> holder(std::in_place, folder / "log");
    AppendFile waiter(folder / "log");
    holder->Lock();
    waiter.Append("open,");
    std::atomic<bool> taken = false;
    std::thread taking([&] {
      waiter.Lock();
      taken = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(taken);
    EXPECT_THAT(test::FileContents(folder / "log"), testing::EndsWith("open,"));
    if (by_closing) {
      holder.reset();
    } else {
      holder->Unlock();
    }
    taking.join();
    EXPECT_TRUE(taken);
  }
}

}  // namespace
}  // namespace reentrust::platform
