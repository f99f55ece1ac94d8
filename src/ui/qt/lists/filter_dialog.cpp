#include "ui/qt/lists/filter_dialog.h"

#include <QApplication>
#include <algorithm>
#include <memory>
#include <utility>

#include "ui/qt/drawing.h"
#include "ui/rules/lists/list_layout.h"
#include "ui/rules/message_box.h"

namespace reentrust {
namespace {

constexpr int kListWidth = 385;

}  // namespace

TfrmChkcmCondition::TfrmChkcmCondition() {
  setWindowTitle(ToQt("请选择过滤条件"));
  setFont(DialogFont());
  pnl1.setFrameStyle(QFrame::Panel | QFrame::Raised);
  chkChecked.setText(ToQt("只显示已选"));
  chkListItems.ValueWidth = 40;
  chkListItems.ItemHeight = 12;
  qvBtnOk.setText(ToQt("确定"));
  qvBtnOk.ModalResult = mrOk;
  qvbtnCancel.setText(ToQt("取消"));
  qvbtnCancel.ModalResult = mrCancel;
  AdjustLayout();

  connect(&edtInput, &QLineEdit::textChanged, this, [this] { edtInputChange(); });
  connect(&chkChecked, &QCheckBox::toggled, this, [this] { chkCheckedClick(); });
  connect(&qvBtnOk, &QPushButton::clicked, this, [this] { qvBtnOkClick(); });
  chkListItems.OnClickCheck = [this] { chkListItemsClickCheck(); };
  chkListItems.OnKeyDown = [this](int&, Qt::KeyboardModifiers) { chkListItemsKeyDown(); };
}

void TfrmChkcmCondition::LoadItems(ItemLines items, std::string_view text, bool multi_char_codes) {
  edtInput.Clear();
  chkChecked.setChecked(false);
  filter_.Load(std::move(items), text, multi_char_codes);
  AdjustLayout();
  RefillList();
}

bool TfrmChkcmCondition::ShowModal(QWidget& form) {
  adjustPosition(&form);
  setAttribute(Qt::WA_Moved);  // or showing would place it anew
  edtInput.setFocus();
  const bool confirmed = exec() == Accepted;
  form.activateWindow();
  return confirmed;
}

void TfrmChkcmCondition::edtInputChange() {
  if (list_touched_) CollectChecks();
  RefillList();
}

void TfrmChkcmCondition::chkCheckedClick() {
  CollectChecks();
  RefillList();
}

void TfrmChkcmCondition::chkListItemsClickCheck() {
  const int row = chkListItems.currentRow();
  if (chkListItems.Checked(row)) {
    if (const Complaint too_long = filter_.CheckLength(chkListItems.Line(row), MaxTextLength)) {
      chkListItems.SetChecked(row, false);
      ShowMessage(ToWidget(this), *too_long);
    }
    if (ChargeCount && CheckedLines() > ItemLimit) {
      ShowMsgBox(ToWidget(this), ItemLimitMessage(ItemLimit), "提示", kBoxNotice);
      chkListItems.SetChecked(row, false);
    }
  }
  CollectChecks();
  list_touched_ = true;
}

int TfrmChkcmCondition::CheckedLines() const {
  int checked = 0;
  for (int row = 0; row < chkListItems.count(); ++row) checked += chkListItems.Checked(row);
  return checked;
}

void TfrmChkcmCondition::RefillList() {
  chkListItems.Clear();
  for (const std::string& line : filter_.Matching(edtInput.Text(), chkChecked.isChecked())) {
    chkListItems.AddLine(line);
    chkListItems.SetChecked(chkListItems.count() - 1, filter_.IsSelected(line));
  }
  list_touched_ = false;
}

void TfrmChkcmCondition::CollectChecks() {
  for (int row = 0; row < chkListItems.count(); ++row) {
    filter_.SetSelected(chkListItems.Line(row), chkListItems.Checked(row));
  }
}

void TfrmChkcmCondition::AdjustLayout() {
  int widest_line = 0;
  for (const std::string& line : filter_.AllItems()) {
    chkListItems.ValueWidth = std::max(chkListItems.ValueWidth, TextWidth(font(), ItemFormat().CodeOf(line)) + 8);
    widest_line = std::max(widest_line, TextWidth(font(), line));
  }
  const int growth = FilterGrowth(widest_line, TextWidth(font(), "字"), kListWidth);
  setFixedSize(400 + growth, 256);
  pnl1.setGeometry(0, 0, 400 + growth, 217);
  edtInput.setGeometry(8, 8, 281 + growth, 20);
  chkChecked.setGeometry(296 + growth, 8, 97, 17);
  chkListItems.setGeometry(8, 32, kListWidth + growth, 177);
  qvBtnOk.setGeometry(232 + growth, 224, 75, 25);
  qvbtnCancel.setGeometry(312 + growth, 224, 75, 25);
}

TfrmChkcmCondition& GetChkcmConditionForm() {
  static std::unique_ptr<TfrmChkcmCondition> dialog;
  if (!dialog) {
    dialog = std::make_unique<TfrmChkcmCondition>();
    qAddPostRoutine([] { dialog.reset(); });
  }
  return *dialog;
}

}  // namespace reentrust
