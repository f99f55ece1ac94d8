/*
 * Checks the message box rules: hiding statement text from database errors, the returned button
 * numbers, the Chinese captions, and the choice between the plain and the skinned box. Plain boxes
 * are answered by the fixture and read back with TakeMessages. The skinned box comes from a
 * library that prints to stderr, so its calls are captured there.
 */
#include "ui/rules/message_box.h"

#include <set>

#include "platform/process.h"
#include "reentrust/libraries.h"
#include "tests/ui/ui_test.h"
#include "ui/qt/toolkit.h"

namespace {
// The exported function below reports this flag, so a test can switch skins on and off while it
// runs.
bool host_has_skins = false;
}

REENTRUST_EXPORT uint8_t qvGetSkinValues() { return host_has_skins; }

namespace reentrust {
namespace {

using testing::ElementsAre;

using MessageBoxTest = test::UiTest;

TEST_F(MessageBoxTest, MasksADatabaseErrorThatQuotesItsStatement) {
  const std::string error = "ORA-00942: SELECT 1";
  EXPECT_EQ(MaskSqlErrorText(error), error);
  // Without this variable the text is passed through unchanged, as the check above shows.
  const test::ScopedVariable masking("V58-SYS-63221", "1");
  // Masking needs both an ORA and a statement word, in either case and even inside other words:
  // storage inserted contains ora and insert. One of the two alone, as in the last two texts, is
  // shown as it is.
  for (const std::string& text : {error, {"storage inserted"}, {"ORA-00942"}, {"select"}}) {
    ShowMsgBox(ToWidget(&form_), text, "提示", kBoxNotice);
  }
  EXPECT_THAT(TakeMessages(), ElementsAre("执行语句失败", "执行语句失败", "ORA-00942", "select"));
}

TEST_F(MessageBoxTest, AnswersWithTheButtonPressed) {
  constexpr std::uint32_t kYesNo = 4;
  EXPECT_EQ(ShowMsgBox(ToWidget(&form_), "text", "提示", kBoxNotice), 1);
  // Replaces the answer for the next box, which then returns 7 for No where the first returned 1
  // for OK.
  answer_box_ = [](QMessageBox& box) { box.button(QMessageBox::No)->click(); };
  EXPECT_EQ(ShowMsgBox(ToWidget(&form_), "text", "提示", kYesNo), 7);
}

TEST_F(MessageBoxTest, NamesItsButtonsInChinese) {
  std::set<std::string> captions;
  answer_box_ = [&](QMessageBox& box) {
    for (const QAbstractButton* button : box.buttons()) captions.insert(ToGbk(button->text()));
    // Some button has to be clicked or the box would stay open and the loop would not go on.
    box.buttons().front()->click();
  };
  // The six button sets share captions, so the set ends with seven different ones.
  for (std::uint32_t buttons = 0; buttons < 6; ++buttons) ShowMessage(ToWidget(&form_), "text", buttons);
  EXPECT_THAT(captions,
              testing::UnorderedElementsAre("确定", "取消", "中止(&A)", "重试(&R)", "忽略(&I)", "是(&Y)", "否(&N)"));
}

TEST_F(MessageBoxTest, IsSkinnedOnlyWhenTheHostHasSkinsAndTheLibrary) {
  const auto show = [this](const std::string& text) { ShowMsgBox(ToWidget(&form_), text, "title", kBoxNotice); };
  testing::internal::CaptureStderr();
  host_has_skins = true;
  // The host has skins but the library file does not exist yet, so the plain box must appear.
  show("no library");
  const test::ScopedFile library(platform::ExecutableFolder() / "qvmessagebox.so", test::FileContents(SKINNED_BOX));
  show("both");
  // The library is still there; switching the flag off alone must bring the plain box back.
  host_has_skins = false;
  show("no skins");
  EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("skinned box 262208 [title] both\n"));
  EXPECT_THAT(TakeMessages(), ElementsAre("no library", "no skins"));
}

}  // namespace
}  // namespace reentrust
