#include "ui/qt/check_list_box.h"

#include <QAbstractItemDelegate>
#include <QMouseEvent>
#include <algorithm>

#include "support/text.h"
#include "ui/rules/text_rules.h"

namespace reentrust {
namespace {

class LinePainter final : public QAbstractItemDelegate {
 public:
  explicit LinePainter(TQvCheckListBox& list) : QAbstractItemDelegate(&list), list_(list) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return {0, list_.ItemHeight > 0 ? list_.ItemHeight : option.fontMetrics.height()};
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int row = index.row();
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const std::string line = list_.Line(row);
    DrawCheckLine(
        *painter, list_, option.rect, MeasureColor(option.palette, row, selected, list_.OnMeasureColor),
        {list_.Checked(row), GetField(line, 0, list_.MaskChar), GetField(line, 1, list_.MaskChar), list_.ValueWidth});
  }

 private:
  TQvCheckListBox& list_;
};

}  // namespace

TQvCheckListBox::TQvCheckListBox(QWidget* parent) : PackWidget(parent) {
  setItemDelegate(new LinePainter(*this));
  setUniformItemSizes(true);
}

void TQvCheckListBox::AddLine(std::string_view line) { addItem(ToQt(line)); }

void TQvCheckListBox::Clear() {
  ResetValid();
  clear();
}

std::string TQvCheckListBox::AsString() const {
  std::string codes;
  for (int index = 0; index < count(); ++index) {
    if (Checked(index)) StrAppend(codes, Code(index), MaskChar);
  }
  if (!codes.empty()) codes.pop_back();
  return codes;
}

void TQvCheckListBox::SetAsString(std::string_view codes) {
  if (ZEditMode() != emNormal) ResetValid();
  std::vector<std::string_view> wanted = Split(codes, MaskChar);
  if (wanted.back().empty()) wanted.pop_back();
  if (!wanted.empty() && wanted.front().empty()) wanted.erase(wanted.begin());
  std::ranges::sort(wanted);
  for (int index = 0; index < count(); ++index) {
    SetChecked(index, std::ranges::binary_search(wanted, std::string_view(Code(index))));
  }
}

void TQvCheckListBox::DoEnter() {
  if (ZEditMode() != emNormal && ValidateEarlierControls(*this, true, false) && OnEnter) OnEnter();
}

bool TQvCheckListBox::DoExit() {
  if (!ValueControl::DoExit()) return false;
  selectionModel()->clear();
  return true;
}

void TQvCheckListBox::KeyPress(std::string& character) {
  if (character == kEnter && ZEditMode() != emNormal) {
    AtLastLine() ? MoveFocus(Direction::kForward) : setCurrentRow(currentRow() + 1);
    character.clear();
  } else if (RestoreOnEscape(character)) {
    selectionModel()->clear();
    character.clear();
  } else {
    ValueControl::KeyPress(character);
  }
}

void TQvCheckListBox::KeyDown(int& key, Qt::KeyboardModifiers modifiers) {
  if (modifiers == Qt::ControlModifier && (key == Qt::Key_A || key == Qt::Key_D)) {
    for (int index = 0; index < count(); ++index) SetChecked(index, key == Qt::Key_A);
  }
  const bool at_end = key == Qt::Key_Up ? currentRow() == 0 : AtLastLine();
  if (!at_end || !MoveFocusOnArrow(key)) PackWidget::KeyDown(key, modifiers);
}

void TQvCheckListBox::DefaultKey(QKeyEvent* event) {
  event->key() == Qt::Key_Space ? ToggleCurrent() : PackWidget::DefaultKey(event);
}

void TQvCheckListBox::mousePressEvent(QMouseEvent* event) {
  PackWidget::mousePressEvent(event);
  if (event->button() == Qt::LeftButton && event->pos().x() < kMarkColumn && itemAt(event->pos())) ToggleCurrent();
}

void TQvCheckListBox::mouseDoubleClickEvent(QMouseEvent* event) {
  event->pos().x() < kMarkColumn ? mousePressEvent(event) : PackWidget::mouseDoubleClickEvent(event);
}

// An item view would make its first line current.
void TQvCheckListBox::focusInEvent(QFocusEvent* event) { QAbstractScrollArea::focusInEvent(event); }

std::string TQvCheckListBox::Code(int index) const { return GetField(Line(index), 0, MaskChar); }

void TQvCheckListBox::ToggleCurrent() {
  if (currentRow() < 0) return;
  SetChecked(currentRow(), !Checked(currentRow()));
  if (OnClickCheck) OnClickCheck();
}

}  // namespace reentrust
