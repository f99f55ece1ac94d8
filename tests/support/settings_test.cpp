#include "support/system_parameters.h"
#include "support/tran_config.h"
#include "tests/common/fake_host.h"
#include "tests/harness/database_test.h"

namespace reentrust {
namespace {

using test::ErrorOf;
using testing::ElementsAre;

TEST(IniFile, AChangeLeavesTheOtherLinesAsTheyAre) {
  const test::TempFolder folder;
  test::SetFileContents(folder / "a.ini", "; 注释\r\n[One]\r\n Key = \"x y\" \r\nold=1\r\n\r\n[two]\r\nkey=2");
  TIniFile file(folder / "a.ini");
  EXPECT_EQ(file.ReadString("ONE", "key", ""), "x y");
  EXPECT_EQ(file.ReadInteger("one", "key", 7), 7);
  file.WriteString("one", "OLD", "3");
  file.WriteString("one", "new", "4");
  file.WriteString("three", "key", "5");
  file.DeleteKey("one", "key");
  EXPECT_EQ(test::FileContents(folder / "a.ini"),
            "; 注释\r\n[One]\r\nold=3\r\nnew=4\r\n\r\n[two]\r\nkey=2\n[three]\r\nkey=5\r\n");
}

TEST(IniFile, TypedValuesReadBack) {
  SetDateFormats();
  const test::TempFolder folder;
  TIniFile file(folder / "a.ini");
  const DateTime time{2024, 3, 5, 14, 3, 7};
  file.WriteDateTime("s", "at", time);
  file.WriteFloat("s", "ratio", 0.25);
  file.WriteBool("s", "on", true);
  file.WriteBinaryStream("s", "bytes", {"\0\xFF", 2});
  file.WriteString("s", "no_day", "2023-02-29");
  EXPECT_THAT(file.ReadSectionValues("s"),
              ElementsAre("at=2024-03-05 14:03:07", "ratio=0.25", "on=1", "bytes=00FF", "no_day=2023-02-29"));
  EXPECT_EQ(file.ReadDateTime("s", "at", {}), time);
  EXPECT_EQ(file.ReadDate("s", "no_day", time), time);
  EXPECT_EQ(file.ReadBinaryStream("s", "bytes"), std::string("\0\xFF", 2));
}

class Settings : public test::DatabaseTest {
 protected:
  TTranConfig Store(std::int32_t task_no = 1) { return {folder_ / "a.ini", task_no, database().connection_string()}; }
  std::string Table() { return database().Text("select * from tsysconfigure order by vc_tab_caption, vc_value_name"); }

  test::TempFolder folder_;
};
RUN_ON_EVERY_DATABASE(Settings);

TEST_P(Settings, MoveFromTheFileIntoTheTableOnFirstRead) {
  const std::string contents = "[REENTRUST]\nCOUNT=3\n";
  test::SetFileContents(folder_ / "a.ini", contents);
  TTranConfig store = Store();
  EXPECT_THAT(store.ReadSectionValues("REENTRUST"), ElementsAre("COUNT=3"));
  EXPECT_EQ(store.ReadInteger("REENTRUST", "COUNT", 1), 3);
  EXPECT_EQ(store.ReadInteger("REENTRUST", "ABSENT", 1), 1);
  EXPECT_EQ(Table(), "-99:4:1:ZurEdov_INI:REENTRUST:COUNT:3");

  store.WriteInteger("reentrust", "count", 4);
  EXPECT_EQ(store.ReadInteger("reentrust", "count", 1), 4);
  EXPECT_EQ(Store(2).ReadInteger("REENTRUST", "COUNT", 1), 3);
  EXPECT_EQ(Table(), "-99:4:1:ZurEdov_INI:REENTRUST:COUNT:4 -99:4:2:ZurEdov_INI:REENTRUST:COUNT:3");
  EXPECT_EQ(test::FileContents(folder_ / "a.ini"), contents);
}

TEST_P(Settings, QuotesInNamesAndValuesAreJustText) {
  TTranConfig store = Store();
  store.WriteString("it's", "a", "O'Neil");
  store.WriteString("it's", "b' or '1'='1", "2");
  EXPECT_EQ(store.ReadString("IT'S", "a", ""), "O'Neil");
  EXPECT_THAT(store.ReadSections(), ElementsAre("it's", "it's"));
  store.DeleteKey("it's", "b' or '1'='1");
  store.EraseSection("IT'S");
  store.EraseSection("' or ''='");
  EXPECT_THAT(store.ReadSection("it's"), ElementsAre("a"));
  store.EraseSection("it's");
  EXPECT_EQ(Table(), "");
}

TEST_P(Settings, ErrorsSayWhatFailed) {
  EXPECT_EQ(ErrorOf([&] { Store(0); }), "任务编号必须大于零");
  database().Execute("drop table tsysconfigure");
  EXPECT_THAT(
      ErrorOf([&] { Store().ReadString("s", "k", ""); }),
      AllOf(testing::StartsWith("[Error]"), testing::HasSubstr("[SQL]SELECT VC_VALUE FROM TSYSCONFIGURE WHERE")));
}

TEST_P(Settings, SystemParametersHaveDefaultsAndSurviveAFailedQuery) {
  const test::FakeHost host(database().connection_string());
  database().Execute("insert into tsysparameter values (1, '15'), (2, null)");
  EXPECT_THAT(ErrorOf([] { QueryScalar("select 1 from missing"); }), testing::EndsWith("[SQL]select 1 from missing"));
  EXPECT_THAT(ErrorOf([] { GetSysParam(1, "0", true); }), testing::EndsWith("missing")) << "a stop waits for no retry";
  EXPECT_EQ(GetSysParam(1, "0") + GetSysParam(2, "a") + GetSysParam(3, "b"), "15ab");
  EXPECT_EQ(GetSysParam(1, "0", true), "15");
  ReleaseSharedQuery();
}

}  // namespace
}  // namespace reentrust
