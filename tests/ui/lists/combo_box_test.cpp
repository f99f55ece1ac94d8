/*
 * Checks how TCustomQvComboBox searches while keys are typed, moves the focus, validates, and
 * sizes and paints its list. TimedCombo replaces the clock, so a test makes a pause by raising now
 * instead of waiting. The fixture appends the combo's callbacks to events_, where their order can
 * be compared as one string. Line edits before and after the combo receive the focus when it
 * leaves.
 */
#include "ui/qt/lists/combo_box.h"

#include <QAbstractItemView>
#include <QLineEdit>

#include "support/text.h"
#include "tests/ui/ui_test.h"

namespace reentrust {
namespace {

struct TimedCombo : TCustomQvComboBox {
  using TCustomQvComboBox::TCustomQvComboBox;
  // Keys typed without changing now count as simultaneous; adding 500 is enough to start a new
  // search.
  platform::Tick KeyTime() const override { return now; }
  platform::Tick now = 1000;
};

class ComboBoxTest : public test::UiTest {
 protected:
  ComboBoxTest() {
    combo_.SetItems({"600|浦发银行", "601|中信证券", "610|中国平安", "ab1|招商银行"});
    combo_.OnClick = [this] { events_ += "click "; };
    combo_.OnChange = [this] { events_ += "change "; };
    combo_.OnDropDown = [this] { events_ += "down "; };
    // The index is recorded to show whether the choice is already made when the list closes.
    combo_.OnCloseUp = [this] { StrAppend(events_, "up at ", combo_.currentIndex(), ' '); };
    Show(form_);
    combo_.setFocus();
  }

  // F4 opens the list and closes it again, so each call measures a fresh opening, including items
  // added since the last one.
  int DroppedWidth() {
    Press(Qt::Key_F4);
    const int width = combo_.view()->window()->width();
    Press(Qt::Key_F4);
    return width;
  }

  QLineEdit& before_ = Add<QLineEdit>();
  TimedCombo& combo_ = Add<TimedCombo>();
  QLineEdit& after_ = Add<QLineEdit>();
  std::string events_;
};

TEST_F(ComboBoxTest, KeysInQuickSuccessionAreOneSearch) {
  // The 6 finds row 0 and 61 then finds row 2, which is why two pairs of events are expected.
  Type("61");
  EXPECT_EQ(combo_.currentIndex(), 2);
  EXPECT_EQ(events_, "click change click change ");

  combo_.now += 500;
  Type("AB");
  EXPECT_EQ(combo_.Text(), "ab1|招商银行");

  combo_.now += 500;
  Type("中国");
  EXPECT_EQ(combo_.currentIndex(), 2);
  // Backspace shortens the search as well: 国 goes, 中 stays, and 信 makes it 中信, the name in row 1.
  Press(Qt::Key_Backspace);
  Type("信");
  EXPECT_EQ(combo_.currentIndex(), 1);
}

TEST_F(ComboBoxTest, FindsPinyinInitialsOnlyWhenAsked) {
  Type("zg");
  EXPECT_EQ(combo_.currentIndex(), kNoItem);
  combo_.PinyinSearch = true;
  Type("zg");
  EXPECT_EQ(combo_.currentIndex(), 2);
}

TEST_F(ComboBoxTest, AnEditFieldSuggestsTheRestOfTheLine) {
  combo_.SetEditField(true);
  // The suggested rest is selected, so Backspace removes just that and leaves the typed 61, with
  // no item chosen.
  Type("61");
  EXPECT_EQ(combo_.Text(), "610|中国平安");
  EXPECT_EQ(ToGbk(combo_.lineEdit()->selectedText()), "0|中国平安");

  Press(Qt::Key_Backspace);
  EXPECT_EQ(combo_.Text(), "61");
  EXPECT_EQ(combo_.currentIndex(), kNoItem);
  Press(Qt::Key_Backspace);
  Press(Qt::Key_Backspace);
  // 行 does not follow 招商 in 招商银行, so the text stays as typed with no suggestion, while row 3 is
  // the choice.
  Type("招商行");
  EXPECT_EQ(combo_.Text(), "招商行");
  EXPECT_EQ(combo_.currentIndex(), 3);
  Press(Qt::Key_Backspace);
  EXPECT_EQ(combo_.Text(), "招商");
}

TEST_F(ComboBoxTest, EnterAndTheArrowsMoveTheFocusAndNotTheChoice) {
  combo_.setCurrentIndex(1);
  const std::pair<Qt::Key, QWidget*> moves[] = {
      {Qt::Key_Up, &before_}, {Qt::Key_Down, &after_}, {Qt::Key_Return, &after_}, {Qt::Key_Tab, &after_}};
  // The same four keys are tried with the list closed and open. An arrow in an open list must
  // close it and leave row 1 chosen, not step to the next row.
  for (const bool open : {false, true}) {
    for (const auto& [key, target] : moves) {
      combo_.setFocus();
      if (open) Press(Qt::Key_F4);
      ASSERT_EQ(combo_.DroppedDown(), open);
      Press(key);
      EXPECT_TRUE(target->hasFocus());
      EXPECT_FALSE(combo_.DroppedDown());
      EXPECT_EQ(combo_.currentIndex(), 1);
    }
  }
}

TEST_F(ComboBoxTest, TheOpenListTakesTypingAndAClick) {
  // The list opens during typing and must not swallow the rest: 国 still reaches the search, which
  // ends on row 2.
  combo_.AutoDropDown = true;
  Type("中国");
  QAbstractItemView& list = *combo_.view();
  ASSERT_TRUE(combo_.DroppedDown());
  EXPECT_EQ(list.currentIndex().row(), 2);

  events_.clear();
  const QPoint last = list.visualRect(list.model()->index(3, 0)).center();
  MouseMove(*list.viewport(), last);
  Click(*list.viewport(), last);
  EXPECT_EQ(combo_.currentIndex(), 3);
  // The new index is in place before the list reports that it closed; click and change come after
  // that.
  EXPECT_EQ(events_, "up at 3 click change ");
}

TEST_F(ComboBoxTest, NormalModeHoldsARefusedChoiceUntilEscape) {
  combo_.SetZEditMode(emNormal);
  // Only row 3 is refused. Row 2 passes on the first way out, and Shift+Tab comes back with it as
  // the choice that Escape later restores.
  combo_.OnValidate = [this](Control&, bool& valid) { valid = combo_.currentIndex() != 3; };
  Type("61");
  Press(Qt::Key_Down);
  Press(Qt::Key_Tab, Qt::ShiftModifier);
  combo_.now += 500;
  Type("a");
  Press(Qt::Key_Down);
  EXPECT_TRUE(combo_.hasFocus());

  Press(Qt::Key_Escape);
  EXPECT_EQ(combo_.currentIndex(), 2);
  Press(Qt::Key_Down);
  EXPECT_TRUE(after_.hasFocus());
  // The combo is left or tried to be left three times but validated twice: the unchanged choice
  // after Escape is not checked again.
  EXPECT_EQ(combo_.ValidateCount(), 2);
}

TEST_F(ComboBoxTest, TheListWidensForNamesButMeasuresTheCodesOnce) {
  // This first opening measures the codes. The code of 60 digits added afterwards therefore does
  // not widen the list, while the long name does, up to the bound of 300; a bound of 0 lifts it.
  EXPECT_EQ(DroppedWidth(), combo_.width());
  combo_.addItem(ToQt(StrCat(std::string(60, '9'), "|长")));
  EXPECT_EQ(DroppedWidth(), combo_.width());
  combo_.addItem(ToQt(StrCat("1|", std::string(60, 'W'))));
  EXPECT_EQ(DroppedWidth(), 300);
  combo_.MaxDropDownWidth = 0;
  EXPECT_GT(DroppedWidth(), 300);
}

TEST_F(ComboBoxTest, TheOwnerChoosesTheColoursOrDrawsTheItem) {
  combo_.setCurrentIndex(0);
  // The sampled point must show the item's background, not its text or the drop button, for the
  // comparison to mean anything.
  const auto color = [this] { return combo_.grab().toImage().pixelColor(combo_.width() - 25, 10); };
  combo_.OnMeasureColor = [](int, bool, ItemStyle& style) { style.background = Qt::red; };
  EXPECT_EQ(color(), Qt::red);
  // OnMeasureColor is still set here, so green also shows that OnDrawItem has the last word.
  combo_.OnDrawItem = [](QPainter& painter, int, const QRect& rect, auto&) { painter.fillRect(rect, Qt::green); };
  EXPECT_EQ(color(), Qt::green);
}

}  // namespace
}  // namespace reentrust
