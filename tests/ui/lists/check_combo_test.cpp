/*
 * Drives a Tqvcheckcombo with simulated keys, clicks, drags and wheel turns, and checks its text,
 * popup list, focus and messages. The fixture puts the combo between two line edits on one form,
 * so that focus leaving it backwards or forwards has a known target. Five items are loaded and the
 * combo has the focus when a test body starts; tests about text set by the program move the focus
 * to before_ first. Refusals show up in TakeMessages, which the limit tests read straight after
 * the step that should cause them.
 */
#include "ui/qt/lists/check_combo.h"

#include <QScreen>
#include <QScrollBar>

#include "platform/process.h"
#include "tests/ui/ui_test.h"

namespace reentrust {
namespace {

using testing::ElementsAre;

class CheckComboTest : public test::UiTest {
 protected:
  CheckComboTest() {
    // The rows run from 0 to 4. All codes have two characters, so the text separates them by
    // commas; the test of one-character codes builds a combo of its own.
    Load({"10|浦发银行", "11|中信证券", "21|中国平安", "SH|上海", "SZ|深圳"});
    Show(form_);
    combo_.setFocus();
  }

  void Load(ItemLines lines) {
    combo_.SetItems(std::move(lines));
    combo_.Loaded();
  }

  // The point is in viewport coordinates, which is why ClickRow clicks the viewport and the drag
  // test maps from it.
  QPoint Row(int row) { return list_.visualRect(list_.model()->index(row, 0)).center(); }
  void ClickRow(int row) { Click(*list_.viewport(), Row(row)); }

  // The order of these members matters: Up from the combo must reach before_, and Enter or Tab
  // must reach after_.
  QLineEdit& before_ = Add<QLineEdit>();
  Tqvcheckcombo& combo_ = Add<Tqvcheckcombo>();
  QLineEdit& after_ = Add<QLineEdit>();
  // Bound to the popup of combo_, so it has to be declared after it.
  TPopupGrid& list_ = combo_.PopupList();
};

TEST_F(CheckComboTest, TakesEachOneCharacterCodeOnceAndSortsThemOnExit) {
  auto& letters = Add<Tqvcheckcombo>();
  letters.SetItems({"A|甲", "B|乙", "C|丙"});
  letters.Loaded();
  letters.show();
  letters.setFocus();
  // C and A are taken; the second A is a repeat, X is no code, and a comma has no place between
  // one-character codes. The typed order CA stays until Tab leaves the combo, which sorts it to
  // AC.
  Type("CAAX,");
  EXPECT_EQ(letters.Text(), "CA");
  EXPECT_EQ(letters.PopupList().ItemIndex(), 0);
  Press(Qt::Key_Tab);
  EXPECT_EQ(letters.Text(), "AC");
  EXPECT_FALSE(letters.DroppedDown());
}

TEST_F(CheckComboTest, ACommaOnlyFollowsACodeAndUnknownCodesAreDropped) {
  // The leading comma and the second of the pair are refused, and the full-width comma becomes a
  // plain one. 99 belongs to no item but stays in the text while typing goes on; GetCheckedItems
  // leaves it out and follows item order.
  Type(",21,,99，10");
  EXPECT_EQ(combo_.Text(), "21,99,10");
  EXPECT_EQ(combo_.GetCheckedItems().lines, "10|浦发银行,21|中国平安");

  // The first Enter only closes the list, which drops 99, sorts the codes and selects the text. It
  // takes a second Enter to move the focus.
  Press(Qt::Key_Return);
  EXPECT_EQ(ToGbk(combo_.selectedText()), "10,21");
  EXPECT_FALSE(combo_.DroppedDown());
  Press(Qt::Key_Return);
  EXPECT_TRUE(after_.hasFocus());
}

TEST_F(CheckComboTest, ClosingDoesNotSearchTheRewrittenText) {
  // Closing rewrites the text to item order. If that change were searched like typed text, the
  // list could open again.
  Type("SZ,SH");
  Press(Qt::Key_Return);
  EXPECT_EQ(combo_.Text(), "SH,SZ");
  EXPECT_FALSE(combo_.DroppedDown());
}

TEST_F(CheckComboTest, InitialsOrChineseFindAnItemAndSpaceChecksIt) {
  // The letters are the initials of 中国, so item 21 is found, and the space puts its code in place
  // of the search word.
  Type("zg ");
  EXPECT_EQ(combo_.Text(), "21");
  Press(Qt::Key_Return);
  // Enter left the text selected; without End the next key would replace 21 instead of adding to
  // it.
  Press(Qt::Key_End);
  Type(",中信");
  EXPECT_TRUE(combo_.DroppedDown());
  Type(" ");
  EXPECT_EQ(combo_.Text(), "11,21");
}

TEST_F(CheckComboTest, RemovesWholeCharacters) {
  // 丄 takes two bytes and the second equals 'A', so deleting a single byte at either end would
  // leave half a character behind.
  combo_.SetText("丄10,11丄");
  Press(Qt::Key_Backspace);
  Press(Qt::Key_Home);
  Press(Qt::Key_Delete);
  EXPECT_EQ(combo_.Text(), "10,11");
}

TEST_F(CheckComboTest, TheArrowsMoveInTheOpenListAndOtherwiseTheFocus) {
  // Alt+Down opens the list. From then on Up stays inside it and ends on the first row.
  Press(Qt::Key_Down, Qt::AltModifier);
  Press(Qt::Key_Up);
  EXPECT_EQ(list_.ItemIndex(), 0);
  // Six pages are more than five rows need, so this also shows that the selection stops at the
  // last row.
  for (int i = 0; i < 6; ++i) Press(Qt::Key_PageDown);
  EXPECT_EQ(list_.ItemIndex(), 4);

  Press(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(combo_.Text(), "10,11,21,SH,SZ");
  Press(Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(combo_.Text(), "");
  Press(Qt::Key_Escape);
  Press(Qt::Key_Up);
  EXPECT_TRUE(before_.hasFocus());
}

TEST_F(CheckComboTest, TheItemLimitRestoresTheTextAlsoOneThatTheProgramSet) {
  combo_.ItemLimit = 2;
  combo_.ChargeCount = true;
  before_.setFocus();
  // The text is set while the focus is elsewhere, so it was never typed. The click on row 2 would
  // make three choices against a limit of 2, and the text to go back to is the one set here.
  combo_.SetText("10,11");
  Click(combo_.DropButton());
  ClickRow(2);
  EXPECT_THAT(TakeMessages(), ElementsAre("选择项不允许超过2项"));
  EXPECT_EQ(combo_.Text(), "10,11");

  Press(Qt::Key_End);
  // The keys arrive one at a time: 10,11,2 is allowed because 2 is no item's code, and only the
  // final 1 would complete a third item and is refused.
  Type(",21");
  EXPECT_THAT(TakeMessages(), ElementsAre("选择项不允许超过2项"));
  EXPECT_EQ(combo_.Text(), "10,11,2");

  combo_.ChargeCount = false;
  Type("1");
  EXPECT_EQ(combo_.GetCheckedItems().count, 3);
}

TEST_F(CheckComboTest, MoreCodesThanTheLimitFromTheProgramMayBecomeFewerButNotMore) {
  combo_.ItemLimit = 2;
  combo_.ChargeCount = true;
  before_.setFocus();
  // Four codes exceed the limit of 2 already. Going down to three is accepted without a message,
  // though three is still too many; going back up to four is refused.
  combo_.SetText("10,11,21,SH");
  Click(combo_.DropButton());
  ClickRow(0);
  EXPECT_EQ(combo_.Text(), "11,21,SH");
  EXPECT_THAT(TakeMessages(), testing::IsEmpty());

  ClickRow(0);
  EXPECT_EQ(combo_.Text(), "11,21,SH");
  EXPECT_THAT(TakeMessages(), ElementsAre("选择项不允许超过2项"));
}

TEST_F(CheckComboTest, MaxLengthStopsTypingAndCutsNoCode) {
  combo_.MaxLength = 4;
  // After 10, there is room for one more byte, so 中 with its two bytes is refused, the first 1
  // fits and the second does not.
  Type("10,中11");
  EXPECT_EQ(combo_.Text(), "10,1");
  // A text from the program may be longer than MaxLength and is kept. Backspace leaves seven
  // characters, still over 4, so the typed 1 is refused but nothing is cut.
  combo_.SetText("10,11,21");
  Press(Qt::Key_Backspace);
  Type("1");
  EXPECT_EQ(combo_.Text(), "10,11,2");
  combo_.SetText(std::string(40'000, '9'));  // beyond Qt's usual limit
  EXPECT_EQ(combo_.Text().size(), 40'000);
}

TEST_F(CheckComboTest, NamesALoneItemWhileIdle) {
  Type("21");
  Press(Qt::Key_Tab);
  EXPECT_TRUE(combo_.HintLabel().isVisible());
  EXPECT_EQ(ToGbk(combo_.HintLabel().text()), "21  中国平安");

  // The label gives way to the field: a click on it focuses the combo and hides it.
  Click(combo_.HintLabel());
  EXPECT_TRUE(combo_.hasFocus());
  EXPECT_FALSE(combo_.HintLabel().isVisible());
  // With two codes there is no single name to show, so the label stays hidden after Tab.
  Type(",10");
  Press(Qt::Key_Tab);
  EXPECT_FALSE(combo_.HintLabel().isVisible());
}

TEST_F(CheckComboTest, NormalModeHoldsARefusedTextUntilEscape) {
  combo_.SetText("10");
  combo_.SetZEditMode(emNormal);
  // This refuses everything, yet Tab gets out after Escape has put 10 back, so a restored text
  // does not hold the focus.
  combo_.OnValidate = [](Control&, bool& valid) { valid = false; };
  Type(",11");
  Press(Qt::Key_Tab);
  EXPECT_TRUE(combo_.hasFocus());
  EXPECT_EQ(combo_.Text(), "10,11");

  Press(Qt::Key_Escape);
  Press(Qt::Key_Tab);
  EXPECT_TRUE(after_.hasFocus());
  EXPECT_EQ(combo_.Text(), "10");
}

TEST_F(CheckComboTest, ReadOnlyOpensButChangesNothing) {
  combo_.SetText("11");
  combo_.SetReadOnly(true);
  Click(combo_.DropButton());
  ASSERT_TRUE(combo_.DroppedDown());
  ClickRow(0);
  Type("1 ");
  Press(Qt::Key_Backspace);
  Press(Qt::Key_A, Qt::ControlModifier);
  Press(Qt::Key_Delete);
  Press(Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(combo_.Text(), "11");
}

TEST_F(CheckComboTest, ClicksToggleItemsUntilTheButtonOrAPressElsewhereCloses) {
  before_.setFocus();
  Click(combo_.DropButton());
  // Row 0 is clicked twice and ends unchecked, so only 11 and 21 remain, in item order rather than
  // click order.
  ClickRow(2);
  ClickRow(0);
  ClickRow(1);
  ClickRow(0);
  EXPECT_EQ(combo_.Text(), "11,21");
  EXPECT_TRUE(combo_.hasFocus());
  EXPECT_FALSE(combo_.DropButton().isDown());

  // A click on the field itself does not count as a press elsewhere and leaves the list open.
  Click(combo_);
  EXPECT_TRUE(combo_.DroppedDown());
  Click(combo_.DropButton());
  EXPECT_FALSE(combo_.DroppedDown());
  Press(Qt::Key_L, Qt::ControlModifier);
  EXPECT_TRUE(combo_.DroppedDown());
  Click(form_, QPoint(300, 300));
  EXPECT_FALSE(combo_.DroppedDown());
}

TEST_F(CheckComboTest, APressDraggedIntoTheListTogglesWhereItIsReleased) {
  const auto drag = [this](QWidget& start, int row) {
    // The moves are sent to the widget where the press began, so the row's position has to be
    // mapped through global coordinates into that widget.
    const auto over = [&](int index) { return start.mapFromGlobal(list_.viewport()->mapToGlobal(Row(index))); };
    MouseDown(start);
    // Passing over a row selects it but must not check it: both drags cross row 0, and only the
    // rows of release, 2 and 1, end up in the text.
    for (int index = 0; index <= row; ++index) MouseMove(start, over(index));
    EXPECT_EQ(list_.ItemIndex(), row);
    MouseUp(start, over(row));
  };
  drag(combo_.DropButton(), 2);
  drag(combo_, 1);
  EXPECT_EQ(combo_.Text(), "11,21");
}

TEST_F(CheckComboTest, TheWheelOverTheFieldScrollsTheList) {
  // Two visible rows out of five leave the list something to scroll.
  combo_.DropDownCount = 2;
  Click(combo_.DropButton());
  TurnWheel(combo_);
  EXPECT_GT(list_.verticalScrollBar()->value(), 0);
}

TEST_F(CheckComboTest, OpensBelowOrAboveAndNeverWhenTooNarrow) {
  const auto field = [this] { return QRect(combo_.mapToGlobal(QPoint()), combo_.size()); };
  Press(Qt::Key_L, Qt::ControlModifier);
  // QRect::bottomLeft is the last pixel inside the field, so one more pixel down is where the list
  // has to start.
  EXPECT_EQ(list_.geometry(), QRect(field().bottomLeft() + QPoint(0, 1), QSize(160, 5 * list_.ItemHeight() + 8)));

  // Moving the form closes the list. So near the lower screen edge there is no room below, and the
  // list must end right at the top of the field.
  form_.move(100, form_.screen()->geometry().bottom() - 80);
  Settle();
  EXPECT_FALSE(combo_.DroppedDown());
  Press(Qt::Key_L, Qt::ControlModifier);
  EXPECT_EQ(list_.geometry().bottom() + 1, field().top());

  combo_.resize(20, 22);
  Press(Qt::Key_L, Qt::ControlModifier);
  EXPECT_FALSE(combo_.DroppedDown());
}

TEST_F(CheckComboTest, AManifestGivesTheFlatButtonItsThreeLooks) {
  EXPECT_EQ(combo_.DropButton().width(), 17);
  // The manifest needs to exist only while the combo is constructed; it is gone before show, and
  // the button is still the flat one of 15 pixels.
  std::optional<test::ScopedFile> manifest(std::in_place, platform::ExecutablePath() += ".manifest", "");
  auto& flat = Add<Tqvcheckcombo>();
  manifest.reset();
  flat.show();
  TComboButton& button = flat.DropButton();
  EXPECT_EQ(button.geometry().right(), flat.width() - 3);
  EXPECT_EQ(button.width(), 15);

  // The pointer must be off the button for the first picture, or it would show the hot look.
  MouseMove(after_);
  const QImage normal = button.grab().toImage();
  MouseMove(button);
  const QImage hot = button.grab().toImage();
  QImage down;
  // OnDropDown runs during the click, while the button is still drawn pressed.
  flat.OnDropDown = [&] { down = button.grab().toImage(); };
  Click(button);
  EXPECT_NE(normal, hot);
  // The size is compared as well because an image that was never filled would also differ from the
  // other two.
  EXPECT_TRUE(down.size() == normal.size() && down != normal && down != hot);
}

}  // namespace
}  // namespace reentrust
