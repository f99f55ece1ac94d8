/*
 * Runs the functions that talk to the host against a FakeHost, whose `intercept` sees each message
 * first. Returning nullopt lets the fake go on to handle the message, while a number is the answer
 * itself. Both ways of sending a user message are covered: as a packed copy of its fields, and as
 * pointers to the record and its counted texts. The last test needs no host and checks only how
 * file names are chosen.
 */
#include "support/host_link.h"

#include <gmock/gmock.h>

#include <cstring>

#include "support/host_files.h"
#include "support/text.h"
#include "tests/common/fake_host.h"
#include "tests/common/fixtures.h"

namespace reentrust {
namespace {

using platform::Message;
using Answer = std::optional<std::intptr_t>;

TEST(HostLink, ReadsAPublishedTextToItsNulOrToTheEndOfItsBlock) {
  const test::FakeHost host("DSN=trading");
  EXPECT_EQ(GetConnectionString(), "DSN=trading");
  EXPECT_EQ(GetMcAddress(), "");
  // The text is cut at 2049 characters: 5 come back as 5, but 5000 as 2049.
  for (const std::size_t size : {5, 5000}) {
    const platform::SharedBlock block(StrCat("McAddressShareMemName", host.handle()), std::string(size, 'x'));
    EXPECT_EQ(GetMcAddress(), std::string(std::min<std::size_t>(size, 2049), 'x'));
  }
}

TEST(HostLink, NamesTheStepThatFailed) {
  EXPECT_THAT(test::ErrorOf(GetConnectionString),
              testing::StartsWith("GetConnectionString异常[errno=0][mtmainhandle=-1]:"));
}

TEST(HostLink, AUserMessageStaysWholeWhateverItsText) {
  test::FakeHost host;
  std::string payload;
  host.intercept = [&](const Message& message) -> Answer {
    if (message.id != platform::kCopyDataMessage) return std::nullopt;
    const auto& copy = *reinterpret_cast<const platform::CopyData*>(message.lparam);
    // Copied by size, as the text holds NULs, and during the call, as the sender's buffer need not
    // outlast it.
    payload.assign(static_cast<const char*>(copy.data), copy.size);
    return std::nullopt;
  };
  CountedTexts texts;
  SendMsgToHost(host.record, {.MsgID = 5, .MsgContent = texts.Add({"a\1b\0c", 5}), .dept_id = 9});

  // After the leading 2, the column count is padded to 5 characters and the row count to 10: 20
  // columns, 1 row.
  EXPECT_THAT(payload, testing::StartsWith("2   20\1         1\1MsgID\1MsgType\1"));
  // The length is given because the last of the four bytes is a NUL, which a plain literal would
  // lose.
  EXPECT_THAT(payload, testing::EndsWith(std::string("\0019\1\0", 4)));
  ASSERT_EQ(host.user_messages.size(), 1u);
  // Inside a value, \1 would start a new column and \0 would end the text, so both arrive as
  // spaces.
  EXPECT_EQ(host.user_messages[0]["MsgContent"], "a b c");
  EXPECT_EQ(host.user_messages[0]["MsgID"], "5");
}

TEST(HostLink, AHostWithoutAMainHandleIsAskedAndHandedTheRecord) {
  test::FakeHost host;
  std::string content;
  host.intercept = [&](const Message& message) -> Answer {
    if (message.id == WM_HOST_CONNSTR) std::strcpy(reinterpret_cast<THostTextRecord*>(message.lparam)->Buffer, "asked");
    if (message.id != WM_HOST_USERMSG) return 0;
    EXPECT_EQ(reinterpret_cast<THostUserMsgBlock*>(message.wparam)->HostRecord, &host.record);
    const TCountedText text = reinterpret_cast<TqvMsg*>(message.lparam)->MsgContent;
    TCountedTextHeader header;
    // A counted text points at its first character, with the header holding its length directly
    // before it.
    std::memcpy(&header, text - sizeof header, sizeof header);
    content.assign(text, header.Length);
    return 0;
  };
  EXPECT_EQ(GetConnectionString(), "asked");
  EXPECT_EQ(GetMcAddress(), "");
  CountedTexts texts;
  SendMsgToHost(host.record, {.MsgContent = texts.Add("补单失败")});
  EXPECT_EQ(content, "补单失败");
}

TEST(HostFiles, TheHostsNameChoosesItsConfigurationFile) {
  // Normally the name is the executable's with its extension replaced. The last two rows show that
  // the two functions decide separately: the `Procs` folder changes only the first result, the
  // last executable's name only the second.
  const struct {
    const char *executable, *host_log, *call_log;
  } cases[] = {
      {"hosts/task.exe", "task.ini", "task.ini"},
      {"hosts/reentrust-host", "reentrust-host.ini", "reentrust-host.ini"},
      {"hosts/BRAMBURY.EXE", "QvServerInfo.ini", "QvServerInfo.ini"},
      {"Procs/task.exe", "QvServerInfo.ini", "task.ini"},
      {"hosts/myLumbrisk2.exe", "myLumbrisk2.ini", "QvServerInfo.ini"},
  };
  for (const auto& [executable, host_log, call_log] : cases) {
    EXPECT_EQ(GetConfigFileName(executable).filename(), host_log);
    EXPECT_EQ(CallLogIniPath(executable).filename(), call_log);
  }
}

}  // namespace
}  // namespace reentrust
