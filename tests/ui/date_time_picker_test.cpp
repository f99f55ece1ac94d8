#include "ui/qt/date_time_picker.h"

#include <QLineEdit>
#include <QTest>

#include "tests/ui/ui_test.h"
#include "ui/qt/edit.h"

namespace reentrust {
namespace {

class DateTimePickerTest : public test::UiTest {
 protected:
  DateTimePickerTest() {
    picker_.SetFormat("yyyy-MM-dd");
    picker_.setDateTime(QDateTime(QDate(2024, 5, 15), QTime(9, 30)));
    picker_.OnChange = [this] { ++changes_; };
    Show(form_);
  }

  bool ShowsValue() const { return picker_.findChild<QLineEdit*>()->isVisible(); }

  TQvEdit& before_ = Add<TQvEdit>();
  TQvDateTimePicker& picker_ = Add<TQvDateTimePicker>();
  TQvEdit& after_ = Add<TQvEdit>();
  const QPoint upper_ = {150, 5};
  const QPoint lower_ = {150, 16};
  int changes_ = 0;
};

TEST_F(DateTimePickerTest, AClickPastAnInvalidControlHasNoEffect) {
  before_.AllowEmpty = false;
  picker_.SetDateMode(dmUpDown);
  picker_.SetCtl3D(false);
  picker_.SetShowBlank(true);
  Click(picker_, upper_);
  Click(picker_, upper_);
  EXPECT_EQ(TakeMessages().size(), 2);
  EXPECT_TRUE(before_.hasFocus());
  EXPECT_FALSE(ShowsValue());

  Type("x");
  Click(picker_, upper_);
  EXPECT_TRUE(ShowsValue());
  EXPECT_EQ(picker_.date(), QDate(2025, 5, 15));
  EXPECT_EQ(changes_, 1);
}

TEST_F(DateTimePickerTest, EnterMovesOnAndAChangedValueIsValidated) {
  picker_.OnValidate = [this](Control&, bool& valid) { valid = picker_.date().month() == 11; };
  Press(Qt::Key_Return);
  Press(Qt::Key_Return);
  EXPECT_TRUE(picker_.hasFocus());
  Press(Qt::Key_Right);
  Type("11");
  Press(Qt::Key_Tab);
  EXPECT_TRUE(after_.hasFocus());
  EXPECT_EQ(picker_.dateTime(), QDateTime(QDate(2024, 11, 15), QTime(9, 30)));
  EXPECT_TRUE(picker_.Validate());
  EXPECT_EQ(picker_.ValidateCount(), 2);
}

TEST_F(DateTimePickerTest, ASpinButtonRepeatsUntilTheMouseLeavesItOrLetsGo) {
  picker_.SetFormat("");
  picker_.SetKind(dtkTime);
  picker_.SetCtl3D(false);
  picker_.ButtonDownColor = Qt::red;
  picker_.ButtonHotColor = Qt::green;
  const auto lower_color = [this] { return picker_.grab().toImage().pixelColor(143, 18); };

  MouseDown(picker_, lower_);
  EXPECT_LT(picker_.time(), QTime(9, 0));
  EXPECT_EQ(lower_color(), QColor(Qt::red));
  ASSERT_TRUE(QTest::qWaitFor([this] { return changes_ >= 3; }, 60000));
  MouseUp(picker_, lower_);
  EXPECT_EQ(lower_color(), QColor(Qt::green));
  EXPECT_EQ(picker_.dateTime(), QDateTime(QDate(2024, 5, 15), QTime(9 - changes_, 30)));

  MouseDown(picker_, lower_);
  MouseMove(picker_, QPoint(150, 60));
  EXPECT_EQ(lower_color(), QColor(Qt::white));
  MouseUp(picker_, QPoint(150, 60));
}

TEST_F(DateTimePickerTest, ABlankPickerShowsItsValueOnceADayIsChosen) {
  picker_.SetFormatBlank("");
  EXPECT_EQ(picker_.FormatBlank(), "  ");
  picker_.SetShowBlank(true);
  picker_.ShowToday = false;

  Click(picker_, lower_);
  ASSERT_TRUE(picker_.DroppedDown());
  EXPECT_FALSE(picker_.findChild<QPushButton*>()->isVisible());
  Press(Qt::Key_Escape);
  Press(Qt::Key_Up);
  EXPECT_FALSE(picker_.DroppedDown() || ShowsValue());
  EXPECT_EQ(changes_, 0);

  for (const Qt::Key key : {Qt::Key_F4, Qt::Key_Right, Qt::Key_Return}) Press(key);
  EXPECT_TRUE(ShowsValue() && picker_.hasFocus());
  EXPECT_EQ(picker_.dateTime(), QDateTime(QDate(2024, 5, 16), QTime(9, 30)));
  EXPECT_EQ(changes_, 1);
}

TEST_F(DateTimePickerTest, TheCheckBoxLocksTheValueAndTheChangedFieldKeepsTheFocus) {
  picker_.SetShowCheckbox(true);
  Click(picker_, CheckSquare(picker_).center());
  Press(Qt::Key_Up);
  EXPECT_FALSE(picker_.Checked());
  EXPECT_EQ(picker_.date(), QDate(2024, 5, 15));

  Press(Qt::Key_Space);
  picker_.setSelectedSection(QDateTimeEdit::MonthSection);
  Type("11");
  EXPECT_EQ(picker_.date(), QDate(2024, 11, 15));
  EXPECT_EQ(picker_.currentSection(), QDateTimeEdit::MonthSection);
}

TEST_F(DateTimePickerTest, MaxDateMovesTheValueAndMayNotLieBeforeMinDate) {
  picker_.SetMinDate(QDate(2024, 1, 1));
  EXPECT_THROW(picker_.SetMaxDate(QDate(2023, 12, 31)), std::range_error);
  EXPECT_FALSE(picker_.IsMaxDateStored());
  picker_.SetMaxDate(QDate(2024, 3, 1));
  EXPECT_EQ(picker_.date(), QDate(2024, 3, 1));
  picker_.setDate(QDate(2020, 1, 1));
  EXPECT_EQ(picker_.date(), QDate(2024, 1, 1));
}

TEST_F(DateTimePickerTest, MayBeDestroyedWithItsCalendarOpen) {
  Click(picker_, lower_);
  delete &picker_;
  Settle();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

}  // namespace
}  // namespace reentrust
