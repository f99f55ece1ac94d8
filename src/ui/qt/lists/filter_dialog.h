#pragma once

#include <QDialog>
#include <QFrame>
#include <string>
#include <string_view>

#include "ui/qt/bit_button.h"
#include "ui/qt/check_box.h"
#include "ui/qt/check_list_box.h"
#include "ui/qt/edit.h"
#include "ui/rules/lists/item_filter.h"

namespace reentrust {

// Lets the operator choose a check combo's items from a list that a typed text filters.
class TfrmChkcmCondition final : public QDialog {
 public:
  TfrmChkcmCondition();

  int MaxTextLength = 0;     // of the result; 0 for no limit
  bool ChargeCount = false;  // enforces ItemLimit
  int ItemLimit = 0;

  QFrame pnl1{this};
  TQvEdit edtInput{&pnl1};
  TQvCheckBox chkChecked{&pnl1};
  TQvCheckListBox chkListItems{&pnl1};
  TQvBitBtn qvBtnOk{this};
  TQvBitBtn qvbtnCancel{this};

  // Starts afresh with the items that `text` names chosen.
  void LoadItems(ItemLines items, std::string_view text, bool multi_char_codes);

  // Runs over `form`, which is active again afterwards. Returns whether the operator confirmed.
  bool ShowModal(QWidget& form);

  std::string GetResultText() const { return filter_.GetResultText(); }

 private:
  void edtInputChange();
  void chkCheckedClick();
  void chkListItemsClickCheck();
  void chkListItemsKeyDown() { list_touched_ = true; }
  void qvBtnOkClick() { CollectChecks(); }
  int CheckedLines() const;
  void RefillList();
  void CollectChecks();
  void AdjustLayout();

  ItemFilter filter_;
  bool list_touched_ = false;  // clicked or keyed since it was filled
};

// The process's one dialog, which the application owns.
TfrmChkcmCondition& GetChkcmConditionForm();

}  // namespace reentrust
