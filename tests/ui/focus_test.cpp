#include <QPushButton>

#include "tests/ui/ui_test.h"
#include "ui/qt/edit.h"

namespace reentrust {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class FocusTest : public test::UiTest {
 protected:
  // An edit that may not be empty, and notes its entries and exits.
  TQvEdit& AddEdit(const std::string& name, TQvEditMode mode, QWidget* parent = nullptr) {
    auto& edit = Add<TQvEdit>(parent);
    edit.Caption = name;
    edit.AllowEmpty = false;
    edit.SetZEditMode(mode);
    edit.OnEnter = [this, name] { trail_ += '+' + name; };
    edit.OnExit = [this, name] { trail_ += '-' + name; };
    return edit;
  }

  std::string trail_;
};

TEST_F(FocusTest, EnteringValidatesTheEarlierControlsUpToTheFirstThatFails) {
  TQvEdit& a = AddEdit("a", emQV);
  AddEdit("disabled", emQV).setEnabled(false);
  TQvEdit& b = AddEdit("b", emQV);
  TQvEdit& c = AddEdit("c", emQV);
  b.setFocusPolicy(Qt::ClickFocus);
  Show(form_);

  Click(c);
  EXPECT_THAT(TakeMessages(), ElementsAre("a不能为空！"));
  EXPECT_TRUE(a.hasFocus());
  EXPECT_EQ(trail_, "+a-a-c+a");

  Type("x");
  Press(Qt::Key_Return);
  EXPECT_THAT(TakeMessages(), ElementsAre("b不能为空！")) << "Enter skips what is no tab stop; validation does not";
  Type("y");
  Press(Qt::Key_Down);
  EXPECT_TRUE(c.hasFocus());
  Press(Qt::Key_Up);
  EXPECT_TRUE(a.hasFocus());
  EXPECT_THAT(TakeMessages(), IsEmpty());
}

TEST_F(FocusTest, AFailureSelectsTheTextAndOnValidateIsAskedOncePerValue) {
  TQvEdit& a = AddEdit("a", emQV);
  TQvEdit& b = AddEdit("b", emQV);
  a.SetKind(heCurrency);
  a.SetCommaUsed(true);
  a.EnterColorUsed = true;
  a.EnterColor = Rgb{255, 255, 0};
  a.OnValidate = [&](Control&, bool& valid) { valid = a.GetAsFloat() > 1000; };
  Show(form_);

  Type("5");
  Click(b);
  EXPECT_EQ(ToGbk(a.selectedText()), "5");
  Type("1234");
  Press(Qt::Key_Tab);
  EXPECT_EQ(a.Text(), "1,234.00");
  EXPECT_NE(a.palette().color(QPalette::Base), QColor(Qt::yellow));
  Press(Qt::Key_Up);
  EXPECT_EQ(a.Text(), "1234.00");
  EXPECT_EQ(a.palette().color(QPalette::Base), QColor(Qt::yellow));
  Press(Qt::Key_Tab);
  EXPECT_EQ(a.ValidateCount(), 2);
  EXPECT_THAT(TakeMessages(), IsEmpty());
}

TEST_F(FocusTest, InNormalModeAFailedExitKeepsTheFocusAndDropsTheClick) {
  TQvEdit& a = AddEdit("a", emQV);
  a.SetText("kept");
  a.SetZEditMode(emNormal);
  auto& button = Add<QPushButton>();
  QObject::connect(&button, &QPushButton::clicked, [this] { trail_ += "!"; });
  Show(form_);

  a.clear();
  Click(button);
  Press(Qt::Key_Tab);
  EXPECT_THAT(TakeMessages(), ElementsAre("a不能为空！", "a不能为空！"));
  EXPECT_TRUE(a.hasFocus());

  Press(Qt::Key_Escape);
  EXPECT_EQ(a.Text(), "kept");
  Click(button);
  EXPECT_EQ(trail_, "+a-a!");
}

TEST_F(FocusTest, AFrameBoundsTheValidation) {
  AddEdit("outside", emValidFrame);
  auto* frame = new ValidationFrame(&form_);
  frame->setGeometry(200, 0, 200, 200);
  AddEdit("first", emValidFrame, frame);
  TQvEdit& second = AddEdit("second", emValidFrame, frame);
  Show(form_);

  Click(second);
  EXPECT_THAT(TakeMessages(), ElementsAre("first不能为空！"));
  second.SetZEditMode(emQV);
  Click(second);
  EXPECT_THAT(TakeMessages(), ElementsAre("outside不能为空！"));
}

TEST_F(FocusTest, AnotherWindowOrADestroyedControlIsNoExit) {
  TQvEdit& a = AddEdit("a", emNormal);
  TQvEdit& b = AddEdit("b", emNormal);
  Show(form_);
  QWidget other;
  Show(other);
  Show(form_);
  EXPECT_EQ(trail_, "+a");

  delete &a;
  Click(b);
  EXPECT_EQ(trail_, "+a+b");
}

}  // namespace
}  // namespace reentrust
