#include "ui/qt/date_time_picker.h"

#include <QClipboard>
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

TEST_F(DateTimePickerTest, WhatIsTypedIsShownReadAndReportedAtOnce) {
  const struct {
    const char* format;
    QDateTimeEdit::Section field;
    const char* typed;
    const char* shown;
    int changes;
  } cases[] = {
      {"yyyy-MM-dd", QDateTimeEdit::DaySection, "2", "2024-01-02", 1},
      {"yyyy-MM-dd", QDateTimeEdit::DaySection, "25", "2024-01-25", 2},
      {"yyyy-MM-dd", QDateTimeEdit::DaySection, "0", "2024-01-31", 0},
      {"yyyy-MM-dd", QDateTimeEdit::DaySection, "39", "2024-01-03", 1},
      {"yyyy-MM-dd", QDateTimeEdit::DaySection, "2\b1", "2024-01-01", 2},
      {"yyyy-MM-dd", QDateTimeEdit::MonthSection, "2", "2024-02-29", 1},
      {"yyyy-MM-dd", QDateTimeEdit::YearSection, "202", "2024-01-31", 0},
      {"yyyy-MM-dd", QDateTimeEdit::YearSection, "20250607", "2025-06-07", 3},
      {"yyyy-MM-dd", QDateTimeEdit::YearSection, "2025-1-7", "2025-01-07", 2},
      {"yyyy-MM-dd", QDateTimeEdit::YearSection, "2023", "2023-06-15", 1},  // the earliest of that year
      {"yyyy-MM-dd", QDateTimeEdit::YearSection, "2022", "2024-01-31", 0},
      {"yy/M/d", QDateTimeEdit::YearSection, "25x37", "25/3/7", 3},
      {"d/M/yyyy", QDateTimeEdit::DaySection, "52", "5/2/2024", 2},  // the day's text becomes shorter
      {"HH:mm:ss", QDateTimeEdit::MinuteSection, "5", "09:05:45", 1},
      {"HH:mm:ss", QDateTimeEdit::HourSection, "14:0:3", "14:00:03", 4},
  };
  picker_.SetMinDate(QDate(2023, 6, 15));
  for (const auto& [format, field, typed, shown, changes] : cases) {
    picker_.SetFormat(format);
    picker_.setDateTime(QDateTime(QDate(2024, 1, 31), QTime(9, 30, 45)));
    changes_ = 0;
    picker_.setFocus();
    picker_.setSelectedSection(field);
    Type(typed);
    EXPECT_EQ(ToGbk(picker_.text()), shown) << typed;
    EXPECT_EQ(ToGbk(picker_.dateTime().toString(ToQt(format))), shown) << typed;
    Press(Qt::Key_Tab);
    EXPECT_EQ(ToGbk(picker_.text()), shown) << typed;
    EXPECT_EQ(changes_, changes) << typed;
  }
}

TEST_F(DateTimePickerTest, AClickSelectsAFieldAndNothingButDigitsEditsTheText) {
  const QLineEdit& text = *picker_.findChild<QLineEdit*>();
  Click(picker_, text.pos() + QPoint(text.fontMetrics().horizontalAdvance(ToQt("2024-0")), 8));
  EXPECT_EQ(ToGbk(text.selectedText()), "05");
  Type("1");
  Click(picker_, QPoint(130, 10));
  QApplication::clipboard()->setText(ToQt("2"));
  for (const Qt::Key key : {Qt::Key_V, Qt::Key_X, Qt::Key_U}) Press(key, Qt::ControlModifier);
  Press(Qt::Key_Delete);
  PressWithText('2', Qt::AltModifier);
  EXPECT_THAT(UseMenu(picker_), testing::IsEmpty());
  EXPECT_EQ(ToGbk(picker_.text()), "2024-01-15");
  Type("2");
  EXPECT_EQ(picker_.date(), QDate(2024, 1, 2));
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
