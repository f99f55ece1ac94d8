/*
 * Tests how the controls behave together on one form: Tab order, validation of the amount when
 * another control is used, the wheel, context menus and modified keys. The amount has the focus
 * once the form is shown, and several tests start from that. A bad amount must keep the focus and
 * block the other controls, with a message as the visible sign.
 */
#include "pack_form.h"

#include "tests/ui/ui_test.h"

namespace reentrust {
namespace {

class PackFormTest : public test::UiTest {
 protected:
  PackFormTest() { Show(pack_); }

  test::PackForm pack_;
};

TEST_F(PackFormTest, TabVisitsEveryControlOnce) {
  // The list starts after amount and comes back to it, so ten Tabs make one full round. The drop
  // button of stocks is not among the stops.
  for (QWidget* next :
       std::initializer_list<QWidget*>{&pack_.urgent, &pack_.stock, &pack_.market, &pack_.stocks, &pack_.day,
                                       &pack_.time, &pack_.expiry, &pack_.markets, &pack_.ok, &pack_.amount}) {
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next);
  }
}

TEST_F(PackFormTest, NoControlCanBeEnteredPastABadAmount) {
  // A negative amount is refused when the focus is about to leave it, so each click below gives
  // the message once and must open no list or popup.
  pack_.amount.SetText("-1");
  for (QWidget* later : std::initializer_list<QWidget*>{&pack_.urgent, &pack_.stock, &pack_.market, &pack_.stocks,
                                                        &pack_.stocks.DropButton(), &pack_.day, &pack_.time,
                                                        &pack_.markets, &pack_.ok}) {
    Click(*later);
    EXPECT_THAT(TakeMessages(), testing::ElementsAre("金额不能小于0.00！"));
    EXPECT_EQ(QApplication::focusWidget(), &pack_.amount);
    EXPECT_FALSE(QApplication::activePopupWidget() || pack_.stocks.DroppedDown());
  }
}

TEST_F(PackFormTest, TheWheelChangesOnlyAControlThatItCouldEnter) {
  const auto values = [this] { return pack_.stock.Text() + pack_.market.Text() + ToGbk(pack_.day.text()); };
  const std::initializer_list<QWidget*> controls = {&pack_.stock, &pack_.market, &pack_.day};
  const std::string before = values();
  for (const TQvEditMode mode : {emQV, emNormal}) {
    pack_.amount.SetZEditMode(mode);
    pack_.amount.SetText("-2");
    for (QWidget* control : controls) TurnWheel(*control);
    // One message for each control shows that its turn was validated separately; the unchanged
    // values show that it was then ignored.
    EXPECT_EQ(TakeMessages().size(), controls.size());
    EXPECT_EQ(values(), before);
    // Makes the amount valid again, for the next mode and for the turns below that must succeed.
    pack_.amount.SetText("1");
  }

  QWidget other;
  // Another window takes the activation, so the turn over day must change nothing even though the
  // amount is now valid.
  Show(other);
  TurnWheel(pack_.day);
  EXPECT_EQ(values(), before) << "nothing is validated while the form is not active";

  Show(pack_);
  for (QWidget* control : controls) {
    const std::string last = values();
    TurnWheel(*control);
    EXPECT_NE(values(), last);
  }
}

TEST_F(PackFormTest, EveryTextFieldHasAChineseMenuWhileItHasTheFocus) {
  // The amount comes last because it has the focus at the start; by then stocks has taken it, and
  // the first check finds no menu there either.
  for (QWidget* field : std::initializer_list<QWidget*>{&pack_.market, &pack_.stocks, &pack_.amount}) {
    EXPECT_THAT(UseMenu(*field), testing::IsEmpty());
    field->setFocus();
    EXPECT_THAT(UseMenu(*field), testing::Contains(testing::StartsWith("粘贴")));
  }
}

TEST_F(PackFormTest, NoControlTakesTheCharacterOfAKeyWithAltOrCtrl) {
  // The keypad flag is added to Ctrl so that a digit from the keypad is covered too.
  const Qt::KeyboardModifiers held[] = {Qt::AltModifier, Qt::ControlModifier | Qt::KeypadModifier};
  for (QWidget* control : std::initializer_list<QWidget*>{&pack_.amount, &pack_.stock, &pack_.market, &pack_.stocks}) {
    control->setFocus();
    for (const Qt::KeyboardModifiers modifiers : held) PressWithText('6', modifiers);
    EXPECT_EQ(pack_.amount.Text() + pack_.stock.Text() + pack_.market.Text() + pack_.stocks.Text(), "");
  }
}

}  // namespace
}  // namespace reentrust
