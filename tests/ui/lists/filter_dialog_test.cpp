/*
 * Opens the filter dialog from a check combo with Ctrl+F, works in it, and checks what comes back
 * into the combo's text. Filter queues the steps first and then presses the key, since the steps
 * have to run while the dialog is open. The tests cover checks on lines that the filter hides,
 * limits taken from the combo, and the dialog's width.
 */
#include "ui/qt/lists/filter_dialog.h"

#include "tests/ui/ui_test.h"
#include "ui/qt/lists/check_combo.h"

namespace reentrust {
namespace {

using testing::ElementsAre;

class FilterDialogTest : public test::UiTest {
 protected:
  FilterDialogTest() {
    combo_.SetItems({"10|浦发银行", "11|中信证券", "21|中国平安", "22|招商银行"});
    combo_.Loaded();
    Show(form_);
  }

  // Tries again later until the dialog is the active window, so that no key or click is sent to it
  // too early.
  void WhenOpen(const std::function<void()>& action) {
    Later([=, this] { dialog_.isActiveWindow() ? action() : WhenOpen(action); });
  }

  // Opens the dialog from the combo, does `steps` in it, and presses the space bar on `button`.
  void Filter(const std::function<void()>& steps, TQvBitBtn& button) {
    // The queued action holds references to steps and button, so it has to run before Filter
    // returns.
    WhenOpen([&] {
      steps();
      Settle();
      button.setFocus();
      Press(Qt::Key_Space);
    });
    Press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(combo_.hasFocus());
  }

  // Six pixels from the left is on the check mark; the line supplies only the height.
  void ClickMark(int row) { Click(*list_.viewport(), QPoint(6, list_.visualItemRect(list_.item(row)).center().y())); }

  Tqvcheckcombo& combo_ = Add<Tqvcheckcombo>();
  TfrmChkcmCondition& dialog_ = GetChkcmConditionForm();
  TQvCheckListBox& list_ = dialog_.chkListItems;
};

TEST_F(FilterDialogTest, ReturnsTheChecksOfShownAndHiddenLinesEachTimeItIsUsed) {
  combo_.SetText("21,10");
  // Being read-only does not keep the dialog's result out of the text.
  combo_.SetReadOnly(true);
  Filter(
      [&] {
        Type("银行");
        EXPECT_EQ(list_.count(), 2);
        ClickMark(0);
        ClickMark(1);
        dialog_.edtInput.setFocus();
        Type("x");
        EXPECT_EQ(list_.count(), 0);
      },
      dialog_.qvBtnOk);
  EXPECT_EQ(combo_.Text(), "21,22");

  const auto check_all = [&] {
    // This runs at both later openings, so it also shows that the checks made before Cancel were
    // not kept.
    EXPECT_EQ(list_.AsString(), "21|22");
    list_.setFocus();
    Press(Qt::Key_A, Qt::ControlModifier);
  };
  Filter(check_all, dialog_.qvbtnCancel);
  EXPECT_EQ(combo_.Text(), "21,22");
  Filter(check_all, dialog_.qvBtnOk);
  EXPECT_EQ(combo_.Text(), "10,11,21,22");
}

TEST_F(FilterDialogTest, ShowsOnlyTheChosenLinesWhenAsked) {
  combo_.SetText("11,21");
  Filter(
      [&] {
        Click(dialog_.chkChecked, QPoint(6, 8));
        EXPECT_EQ(list_.count(), 2);
        ClickMark(0);
        dialog_.edtInput.setFocus();
        Type("中");
        EXPECT_EQ(list_.count(), 1);
      },
      dialog_.qvBtnOk);
  EXPECT_EQ(combo_.Text(), "21");
}

TEST_F(FilterDialogTest, KeepsToTheCombosLimits) {
  combo_.SetText("10,11");
  // The text 10,11 has 5 characters; a comma and 21 would make 8.
  combo_.MaxLength = 7;
  Filter([&] { ClickMark(2); }, dialog_.qvBtnOk);
  EXPECT_THAT(TakeMessages(), ElementsAre("控件选中总长度最长不允许超过7,请减少选中项!"));

  // A length limit of 0 means none, which leaves the item limit to refuse the same click.
  combo_.MaxLength = 0;
  combo_.ChargeCount = true;
  combo_.ItemLimit = 2;
  Filter([&] { ClickMark(2); }, dialog_.qvBtnOk);
  EXPECT_THAT(TakeMessages(), ElementsAre("选择项不允许超过2项"));

  // The dialog counts only the lines that it shows; the combo counts all.
  Filter(
      [&] {
        Type("22");
        ClickMark(0);
      },
      dialog_.qvBtnOk);
  EXPECT_THAT(TakeMessages(), ElementsAre("选择项不允许超过2项"));
  EXPECT_EQ(combo_.Text(), "10,11");
}

TEST_F(FilterDialogTest, ChoosesWhatTheComboCouldHoldFromAnEmptyText) {
  combo_.SetItems({"600036|招商银行", "6000001|长代码"});
  combo_.MaxLength = 6;
  Filter(
      [&] {
        // The code 6000001 has seven characters and is refused even as the only choice; 600036
        // fills the limit of 6 exactly.
        ClickMark(1);
        ClickMark(0);
      },
      dialog_.qvBtnOk);
  EXPECT_THAT(TakeMessages(), ElementsAre("控件选中总长度最长不允许超过6,请减少选中项!"));
  EXPECT_EQ(combo_.Text(), "600036");
}

TEST_F(FilterDialogTest, WidensForLongLinesAndKeepsOnlyTheCodeColumnWide) {
  dialog_.LoadItems({"1234567890|" + std::string(50, 'W')}, "", true);
  // 400 is the dialog's width without growth. The list and the Cancel button must take up the same
  // growth, and the next load with a short line must undo it.
  const int growth = dialog_.width() - 400;
  const int code_width = list_.ValueWidth;
  EXPECT_GT(growth, 0);
  EXPECT_GT(code_width, 40);
  EXPECT_EQ(list_.width(), 385 + growth);
  EXPECT_EQ(dialog_.qvbtnCancel.x(), 312 + growth);

  dialog_.LoadItems({"1|甲"}, "", false);
  EXPECT_EQ(dialog_.width(), 400);
  EXPECT_EQ(list_.ValueWidth, code_width);
}

}  // namespace
}  // namespace reentrust
