#include <QDialog>

#include "tests/ui/ui_test.h"
#include "ui/qt/bit_button.h"
#include "ui/qt/check_box.h"
#include "ui/qt/edit.h"

namespace reentrust {
namespace {

class ButtonsTest : public test::UiTest {
 protected:
  ButtonsTest() {
    ok_.setText(ToQt("确定(&O)"));
    cancel_.ModalResult = mrCancel;
    QObject::connect(&ok_, &QPushButton::clicked, [this] { ++clicks_; });
    Show(dialog_);
  }

  QDialog dialog_;
  TQvEdit& edit_ = Add<TQvEdit>(&dialog_);
  TQvCheckBox& box_ = Add<TQvCheckBox>(&dialog_);
  TQvBitBtn& ok_ = Add<TQvBitBtn>(&dialog_);
  TQvBitBtn& cancel_ = Add<TQvBitBtn>(&dialog_);
  const QPoint mark_ = {6, 11};
  int clicks_ = 0;
};

TEST_F(ButtonsTest, TheCheckBoxAsksOncePerStateAndAgainAfterAFailure) {
  box_.OnValidate = [this](Control&, bool& valid) { valid = box_.isChecked(); };
  Click(ok_);
  Press(Qt::Key_Return);
  EXPECT_TRUE(box_.hasFocus());
  EXPECT_EQ(box_.ValidateCount(), 2);
  EXPECT_EQ(clicks_, 0);

  Press(Qt::Key_Space);
  for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Left, Qt::Key_Return}) Press(key);
  EXPECT_TRUE(ok_.hasFocus());
  EXPECT_EQ(box_.ValidateCount(), 3);
}

TEST_F(ButtonsTest, InNormalModeEscapeRestoresTheCheckBoxUntilAFailure) {
  box_.SetZEditMode(emNormal);
  box_.OnEnter = [] { ADD_FAILURE() << "emNormal raises no OnEnter"; };
  box_.OnValidate = [](Control&, bool& valid) { valid = false; };
  Click(box_, mark_);
  EXPECT_TRUE(box_.isChecked());
  Press(Qt::Key_Escape);
  EXPECT_FALSE(box_.isChecked());

  Press(Qt::Key_Space);
  Click(edit_);
  Press(Qt::Key_Escape);
  EXPECT_TRUE(box_.hasFocus());
  EXPECT_TRUE(box_.isChecked());
}

TEST_F(ButtonsTest, OnlyCancelGetsPastAnInvalidControl) {
  edit_.AllowEmpty = false;
  ok_.SetZEditMode(emNormal);
  ok_.ModalResult = mrOk;
  Click(ok_);
  Press(Qt::Key_O, Qt::AltModifier);
  Click(box_, mark_);
  EXPECT_EQ(TakeMessages().size(), 3);
  EXPECT_FALSE(ok_.isDown() || box_.isChecked());

  Click(cancel_);
  EXPECT_FALSE(dialog_.isVisible());
  EXPECT_EQ(clicks_, 0);

  edit_.SetText("x");
  Show(dialog_);
  Later([] { Press(Qt::Key_O, Qt::AltModifier); });
  EXPECT_EQ(dialog_.exec(), QDialog::Accepted);
  EXPECT_EQ(clicks_, 1);
}

TEST_F(ButtonsTest, APressClicksOnceEvenWithoutItsReleaseAndTheKeyboardStillWorks) {
  MouseDown(ok_);
  QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), ok_.mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton, {});
  QApplication::sendEvent(&ok_, &move);
  EXPECT_EQ(clicks_, 1);
  MouseUp(ok_);
  EXPECT_EQ(clicks_, 1);

  for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Space, Qt::Key_Return}) Press(key);
  EXPECT_EQ(clicks_, 4);
}

}  // namespace
}  // namespace reentrust
