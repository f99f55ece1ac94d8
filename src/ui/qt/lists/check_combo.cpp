// The check combo's text, focus and layout.
#include "ui/qt/lists/check_combo.h"

#include <QApplication>
#include <QValidator>
#include <limits>
#include <utility>

#include "ui/qt/edit_menu.h"
#include "ui/rules/lists/list_layout.h"
#include "ui/rules/message_box.h"

namespace reentrust {
namespace {

// The width taken off each side of the field before the button and the hint are placed.
constexpr int kFrame = 2;
constexpr int kBadgeInset = 19;

// Refuses an edit by the operator that makes the text longer than allowed. Qt's own limit would cut a text that the
// program sets, and half a code can be another item's.
class LengthLimit final : public QValidator {
 public:
  explicit LengthLimit(Tqvcheckcombo* combo) : QValidator(combo), combo_(*combo) {
    connect(combo, &QLineEdit::textChanged, this, [this] { size_ = std::ssize(combo_.Text()); });
  }

 private:
  // The length is counted in GBK bytes, as it would be after the edit. The size before the edit
  // counts too, so an overlong text set by the program can still be shortened: with MaxLength 6
  // and 10 bytes in the field, 9 pass and 11 are refused. setText clears isModified, so a text
  // that the program sets passes whatever its length.
  State validate(QString& text, int&) const override {
    const std::ptrdiff_t size = std::ssize(ToGbk(text));
    return combo_.isModified() && combo_.MaxLength > 0 && size > combo_.MaxLength && size > size_ ? Invalid
                                                                                                  : Acceptable;
  }

  const Tqvcheckcombo& combo_;
  std::ptrdiff_t size_ = 0;
};

}  // namespace

Tqvcheckcombo::Tqvcheckcombo(QWidget* parent) : PackWidget(parent) {
  hint_.hide();
  hint_.setTextFormat(Qt::PlainText);
  hint_.setBackgroundRole(QPalette::Base);
  hint_.setAutoFillBackground(true);
  hint_.setAttribute(Qt::WA_TransparentForMouseEvents);
  button_.installEventFilter(this);
  list_.OnClickItem = [this](int index) { ToggleItem(index); };
  // QLineEdit cuts at its own maximum length, so that is lifted here and LengthLimit takes over.
  setMaxLength(std::numeric_limits<int>::max());
  setValidator(new LengthLimit(this));
  setTextMargins(0, 0, button_.width() + 1, 0);
  resize(width(), 21);
  connect(this, &QLineEdit::textChanged, this, [this] { Change(); });
}

void Tqvcheckcombo::SetItems(ItemLines lines) {
  CheckItems::SetItems(std::move(lines));
  SyncChecksFromText(Text());
  list_.Reload();
}

void Tqvcheckcombo::Loaded() {
  Clear();
  if (HasLongKey()) MultiCharCodes = true;
}

// An equal text is left alone, because setText would move the caret and clear the undo history
// even then.
void Tqvcheckcombo::SetText(std::string_view text) {
  if (text != Text()) setText(ToQt(text));
}

void Tqvcheckcombo::Update() {
  SyncChecksFromText(Text());
  ShowChecks();
}

void Tqvcheckcombo::ShowChecks() {
  list_.viewport()->update();
  SetText(GetCheckedText());
}

Tqvcheckcombo::CheckedItems Tqvcheckcombo::GetCheckedItems() {
  SyncChecksFromText(Text());
  return {CheckedCount(), GetCheckedLines()};
}

// Runs on each change of the text, whoever made it; the search and the item limit apply only while
// the field has the focus. The checks are synced first because EnforceItemLimit counts them.
void Tqvcheckcombo::Change() {
  hint_.hide();
  SyncChecksFromText(Text());
  list_.viewport()->update();
  // Stored before EnforceItemLimit runs: putting `before` back enters Change again, which then
  // records it as the accepted text.
  const std::string before = std::exchange(last_accepted_text_, Text());
  if (hasFocus()) {
    if (const int found = FindByWord(Text()); found != kNoItem) {
      DropDown();
      if (Items()[found] != LastWord(Text())) list_.SetItemIndex(found);
    }
    EnforceItemLimit(before);
  }
  if (OnChange) OnChange();
}

// The program may have set more codes than the limit. The operator can then take some away, but add none.
void Tqvcheckcombo::EnforceItemLimit(const std::string& before) {
  // With ItemLimit 3 and 5 codes set by the program, taking one away leaves 4, which passes as no
  // more than 5; adding one gives 6 and is undone.
  if (!ChargeCount || CheckedCount() <= ItemLimit || CheckedCount() <= CountNamedBy(before)) return;
  AsWidget().toolkit->ShowApplicationBox(AsWidget(), ItemLimitMessage(ItemLimit), "提示", kBoxNotice);
  SetText(before);
}

void Tqvcheckcombo::SetReadOnly(bool read_only) {
  if (read_only == isReadOnly()) return;
  setReadOnly(read_only);
  QPalette colors = palette();
  colors.setColor(QPalette::Base, read_only ? colors.color(QPalette::Window) : saved_color_);
  setPalette(colors);
}

void Tqvcheckcombo::DoEnter() {
  selectAll();
  if (ZEditMode() != emNormal) ValidateEarlierControls(*this, true, false);
  if (OnEnter) OnEnter();
}

bool Tqvcheckcombo::DoExit() {
  Update();
  return ValueControl::DoExit();
}

void Tqvcheckcombo::contextMenuEvent(QContextMenuEvent* event) {
  ShowEditMenu(*this, event->globalPos(), [this] { paste(); });
}

void Tqvcheckcombo::focusInEvent(QFocusEvent* event) {
  PackWidget::focusInEvent(event);
  hint_.hide();
}

void Tqvcheckcombo::focusOutEvent(QFocusEvent* event) {
  PackWidget::focusOutEvent(event);
  if (event->reason() == Qt::PopupFocusReason) return;  // its own context menu
  // CloseUp may rewrite the text, and Change hides the hint, so the hint is shown last.
  CloseUp();
  ShowHint();
}

void Tqvcheckcombo::ShowHint() {
  const std::optional<std::string> hint = Hint();
  hint_.setText(ToQt(hint.value_or("")));
  hint_.setVisible(hint.has_value());
}

int Tqvcheckcombo::GetMinHeight() const {
  return CheckComboMinHeight(fontMetrics().height(), QFontMetrics(QApplication::font()).height());
}

// In a field 100 wide with a button 17 wide, the client area runs from x 2 to 97, the button from
// 81 to 97 and the hint from 3 to 80, so the two meet without overlapping.
void Tqvcheckcombo::resizeEvent(QResizeEvent* event) {
  PackWidget::resizeEvent(event);
  setMinimumHeight(GetMinHeight());
  // Read after setMinimumHeight, which can resize the field at once.
  const QRect client = rect().adjusted(kFrame, kFrame, -kFrame, -kFrame);
  button_.setGeometry(client.adjusted(client.width() - button_.width(), 0, 0, 0));
  hint_.setGeometry(client.adjusted(1, 0, -button_.width(), 0));
}

void Tqvcheckcombo::paintEvent(QPaintEvent* event) {
  PackWidget::paintEvent(event);
  DrawValidCount(*this, ValidateCount(), kBadgeInset);
}

}  // namespace reentrust
