#include "ui/qt/check_list_box.h"

#include "tests/ui/ui_test.h"
#include "ui/qt/edit.h"

namespace reentrust {
namespace {

class CheckListBoxTest : public test::UiTest {
 protected:
  CheckListBoxTest() {
    for (const char* line : {"1|一", "12|十二", "\x81||二"}) list_.AddLine(line);
    Show(form_);
  }

  TQvEdit& before_ = Add<TQvEdit>();
  TQvCheckListBox& list_ = Add<TQvCheckListBox>(nullptr, 100);
  TQvEdit& after_ = Add<TQvEdit>();
};

TEST_F(CheckListBoxTest, MatchesCodesWholeAndReadsThemInLineOrder) {
  const std::pair<const char*, const char*> cases[] = {{"12", "12"}, {"|\x81||1|", "1|\x81|"}, {"2|9", ""}, {"", ""}};
  for (const auto& [written, read] : cases) {
    list_.SetAsString(written);
    EXPECT_EQ(list_.AsString(), read);
  }
}

TEST_F(CheckListBoxTest, KeysAndClicksCheckLinesAndLeaveAtTheEnds) {
  std::vector<int> toggled;
  list_.OnClickCheck = [&] { toggled.push_back(list_.currentRow()); };
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Return, Qt::Key_Down, Qt::Key_Space}) Press(key);
  Click(*list_.viewport(), QPoint(5, 5));
  Click(*list_.viewport(), QPoint(60, 5));
  Click(*list_.viewport(), QPoint(5, 90));
  EXPECT_THAT(toggled, testing::ElementsAre(1, 0));
  Press(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(list_.AsString(), "1|12");
  Press(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(list_.AsString(), "1|12|\x81|");
  Press(Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(list_.AsString(), "");

  Press(Qt::Key_Home);
  Press(Qt::Key_Up);
  EXPECT_TRUE(before_.hasFocus());
  EXPECT_EQ(list_.currentRow(), -1);
  for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_End, Qt::Key_Return}) Press(key);
  EXPECT_TRUE(after_.hasFocus());
}

TEST_F(CheckListBoxTest, ValidatesWhatWasWrittenAndRestoresInNormalMode) {
  list_.OnValidate = [this](Control&, bool& valid) { valid = list_.AsString() == "1"; };
  for (int round = 0; round < 2; ++round) {
    list_.SetAsString("1");
    EXPECT_TRUE(list_.Validate() && list_.Validate());
  }
  EXPECT_EQ(list_.ValidateCount(), 2);

  list_.SetZEditMode(emNormal);
  Press(Qt::Key_Down);
  Press(Qt::Key_A, Qt::ControlModifier);
  Click(after_);
  EXPECT_TRUE(list_.hasFocus());
  Press(Qt::Key_Escape);
  EXPECT_EQ(list_.AsString(), "1");
}

TEST_F(CheckListBoxTest, TheOwnerChoosesTheColours) {
  list_.OnMeasureColor = [](int index, bool, ItemStyle& style) {
    if (index == 0) style.background = Qt::red;
  };
  EXPECT_EQ(list_.viewport()->grab().toImage().pixelColor(150, 5), QColor(Qt::red));
}

}  // namespace
}  // namespace reentrust
