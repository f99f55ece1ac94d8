/*
 * Searches the item lines as the operator types and draws them the same way in the closed field
 * and in the list. Keys pressed while the list is open are caught by an event filter and handed
 * back to the combo box, so typing takes one path whether the list is up or not. A match becomes
 * the current item, and the rest of its line is offered as selected text in an edit field. Mouse
 * choices arrive through Qt's activated signal, typed ones through SelectItem, and both end in
 * Choose. The row chosen while the list is down is remembered, so that it is already current when
 * OnCloseUp runs.
 */
#include "ui/qt/lists/combo_box.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QProxyStyle>
#include <QStylePainter>
#include <algorithm>

#include "support/text.h"
#include "ui/qt/edit_menu.h"
#include "ui/qt/lists/item_widths.h"
#include "ui/rules/lists/list_layout.h"

namespace reentrust {
namespace {

// Some styles lay a menu of all items over the combo box; this one always drops a list below it.
class DropListStyle final : public QProxyStyle {
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* result) const override {
    return hint == SH_ComboBox_Popup ? 0 : QProxyStyle::styleHint(hint, option, widget, result);
  }
};

}  // namespace

class TCustomQvComboBox::ItemDelegate final : public QAbstractItemDelegate {
 public:
  explicit ItemDelegate(TCustomQvComboBox* combo) : QAbstractItemDelegate(combo), combo_(*combo) {}

 private:
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    combo_.DrawItem(*painter, index.row(), option.rect, option.state.testFlag(QStyle::State_Selected));
  }

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    // The width is left at 0 because showPopup fixes the width of the whole list.
    return {0, combo_.fontMetrics().height()};
  }

  TCustomQvComboBox& combo_;
};

// Qt gives the keys to the open list, and closes it before it tells of a click. The combo box needs both first.
class TCustomQvComboBox::ListWatcher final : public QObject {
 public:
  explicit ListWatcher(TCustomQvComboBox* combo) : QObject(combo), combo_(*combo) {}

 private:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
        combo_.KeyInList(static_cast<QKeyEvent*>(event));
        return true;
      case QEvent::KeyRelease:
      case QEvent::InputMethod:
      case QEvent::InputMethodQuery:
        combo_.event(event);
        return true;
      case QEvent::MouseButtonRelease:
        // Both the view and its viewport are watched, but only the viewport's positions are
        // relative to the rows. The event goes on to Qt, which closes the list for it.
        if (receiver == combo_.view()->viewport()) combo_.RememberClick(static_cast<QMouseEvent*>(event)->pos());
        return false;
      default:
        return event->type() == QEvent::ShortcutOverride;  // where Qt's list acts on Enter
    }
  }

  TCustomQvComboBox& combo_;
};

TCustomQvComboBox::TCustomQvComboBox(QWidget* parent) : PackWidget(parent) {
  auto* style = new DropListStyle;
  // setStyle does not take ownership, so the combo box is made the parent that deletes the style.
  style->setParent(this);
  setStyle(style);
  setItemDelegate(new ItemDelegate(this));
  setMaxVisibleItems(8);
  setInsertPolicy(NoInsert);
  setAttribute(Qt::WA_InputMethodEnabled);
  auto* watcher = new ListWatcher(this);
  view()->installEventFilter(watcher);
  view()->viewport()->installEventFilter(watcher);
  // Qt emits activated for the operator's choices only, so a setCurrentIndex by the program does
  // not reach Choose.
  connect(this, &QComboBox::activated, this, [this] { Choose(); });
  connect(this, &QComboBox::currentIndexChanged, this,
          [this](int index) { view()->setCurrentIndex(model()->index(index, 0)); });
}

ItemLines TCustomQvComboBox::Items() const {
  ItemLines lines;
  for (int i = 0; i < count(); ++i) lines.push_back(ToGbk(itemText(i)));
  return lines;
}

void TCustomQvComboBox::SetItems(const ItemLines& lines) {
  clear();
  for (const std::string& line : lines) addItem(ToQt(line));
  // Qt makes the first item added to an empty combo box current, which is undone here.
  setCurrentIndex(kNoItem);
}

void TCustomQvComboBox::Clear() {
  ResetValid();
  SetItems({});
}

void TCustomQvComboBox::SetEditField(bool present) {
  if (present == isEditable()) return;
  setEditable(present);
  // Set again because setEditable(false) switches input methods off.
  setAttribute(Qt::WA_InputMethodEnabled);
  if (!present) return;
  // Qt's completer would compete with the completion that SelectItem writes.
  setCompleter(nullptr);
  connect(lineEdit(), &QLineEdit::textEdited, this, [this] { Change(); });
}

// The index goes first, since setting it replaces the edit text. A value that matches no item
// therefore still appears in an edit field.
void TCustomQvComboBox::RestoreValue(const std::string& value) {
  setCurrentIndex(findText(ToQt(value)));
  setEditText(ToQt(value));
}

void TCustomQvComboBox::contextMenuEvent(QContextMenuEvent* event) {
  if (isEditable()) ShowEditMenu(*lineEdit(), event->globalPos(), [this] { lineEdit()->paste(); });
}

// The inner block ends the first painter before DrawValidCount runs, as a widget can have only one
// active painter at a time.
void TCustomQvComboBox::paintEvent(QPaintEvent*) {
  {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    QStylePainter painter(this);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    if (!isEditable()) DrawItem(painter, currentIndex(), field, hasFocus() && !DroppedDown());
  }
  DrawValidCount(*this, ValidateCount());
}

void TCustomQvComboBox::DrawItem(QPainter& painter, int index, const QRect& rect, bool selected) const {
  if (index < 0 || index >= count()) return;
  const ItemStyle style = MeasureColor(palette(), index, selected, OnMeasureColor);
  if (OnDrawItem) return OnDrawItem(painter, index, rect, style);
  const std::string line = ToGbk(itemText(index));
  painter.fillRect(rect, style.background);
  painter.setPen(style.text);
  painter.setFont(font());
  painter.drawText(rect, Qt::AlignVCenter, ToQt(StrCat(ShowValueText ? CodeOf(line) + "  " : "", CaptionOf(line))));
}

bool TCustomQvComboBox::DroppedDown() const { return view()->isVisible(); }

int TCustomQvComboBox::DroppedWidth() {
  if (!AutoDropDownWidth) return width();
  const ItemLines lines = Items();
  if (value_width_ == 0) value_width_ = CodeColumnWidth(font(), lines, *this);
  const int columns = value_width_ + CaptionColumnWidth(font(), lines, *this);
  return ComboListWidth({columns, count() > maxVisibleItems(), width(), MaxDropDownWidth});
}

void TCustomQvComboBox::showPopup() {
  // With AutoDropDown each typed character asks for the list, and an open one must keep its
  // clicked_index_.
  if (DroppedDown()) return;
  clicked_index_ = kNoItem;
  view()->window()->setFixedWidth(DroppedWidth());
  if (OnDropDown) OnDropDown();
  QComboBox::showPopup();
}

void TCustomQvComboBox::hidePopup() {
  const bool was_down = DroppedDown();
  QComboBox::hidePopup();
  if (!was_down) return;
  // Qt reports a click only after closing the list, so the row is made current here for OnCloseUp
  // to see.
  if (clicked_index_ != kNoItem) setCurrentIndex(clicked_index_);
  if (OnCloseUp) OnCloseUp();
}

void TCustomQvComboBox::RememberClick(QPoint point) {
  if (view()->viewport()->rect().contains(point)) clicked_index_ = view()->currentIndex().row();
}

// A closing key hides the list first and then acts on the closed combo box, so Tab still moves on.
// F4 is not passed on, because Qt would open the list again for it.
void TCustomQvComboBox::KeyInList(QKeyEvent* key) {
  static constexpr Qt::Key kClosing[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape,  Qt::Key_Up,
                                         Qt::Key_Down,   Qt::Key_Tab,   Qt::Key_Backtab, Qt::Key_F4};
  if (std::ranges::count(kClosing, key->key()) != 0) hidePopup();
  if (key->key() != Qt::Key_F4) event(key);
  key->accept();  // an Escape that closed the list must not close the dialog too
}

void TCustomQvComboBox::KeyDown(int& key, Qt::KeyboardModifiers modifiers) {
  if (!MoveFocusOnArrow(key)) PackWidget::KeyDown(key, modifiers);
}

void TCustomQvComboBox::KeyPress(std::string& character) {
  AdvanceOnEnter(character);
  // Decided before Control::KeyPress, which receives the character by reference and may change it.
  const bool restores = character == kEscape && ZEditMode() == emNormal;
  if (restores) setCurrentIndex(SavedValue() ? findText(ToQt(*SavedValue())) : kNoItem);
  Control::KeyPress(character);
  if (restores) character.clear();  // or it would cancel the dialog too
  if (!AutoComplete) return;

  type_ahead_.KeyAt(KeyTime());
  if (character == kBackspace) {
    // Cleared so that the edit field does not delete a second time.
    character.clear();
    Backspace();
    Change();
  } else if (character >= " ") {
    if (AutoDropDown) showPopup();
    // A match has already put the character into the text or the search, so it is cleared; without
    // a match it goes on to the field.
    if (SelectItem(TypedSoFar() + character)) character.clear();
  }
}

// What an edit field shows as selected is a suggestion, which the next key replaces.
std::string TCustomQvComboBox::TypedSoFar() const {
  if (!isEditable()) return type_ahead_.SearchText();
  // With "1001" shown and its last two characters selected, this gives "10"; typing "0" then
  // searches for "100".
  return lineEdit()->hasSelectedText() ? ToGbk(currentText().left(lineEdit()->selectionStart())) : Text();
}

void TCustomQvComboBox::Backspace() {
  if (!isEditable()) return type_ahead_.DropLastCharacter();
  // Silences textEdited, so that Change runs once, from KeyPress. Choosing no item empties the
  // edit text, which is why the text and caret are saved and put back.
  const QSignalBlocker quiet(lineEdit());
  lineEdit()->backspace();
  const QString rest = currentText();
  const int caret = lineEdit()->cursorPosition();
  setCurrentIndex(kNoItem);
  setEditText(rest);
  lineEdit()->setCursorPosition(caret);
}

int TCustomQvComboBox::FindItem(std::string_view an_item) const {
  return reentrust::FindItem(Items(), an_item, MaskChar, PinyinSearch);
}

bool TCustomQvComboBox::SelectItem(std::string_view an_item) {
  if (an_item.empty()) {
    setCurrentIndex(kNoItem);
    Change();
    return false;
  }
  int index = FindLine(Items(), an_item);
  if (index == kNoItem) index = FindItem(an_item);
  if (index == kNoItem) return false;

  const bool changed = index != currentIndex();
  setCurrentIndex(index);
  if (isEditable()) {
    setEditText(ToQt(Completion(ToGbk(itemText(index)), an_item)));
    // The caret is counted in Qt characters, not in GBK bytes. After "10" completed to "1001" it
    // stands at 2, and "01" is selected.
    lineEdit()->setCursorPosition(static_cast<int>(ToQt(an_item).size()));
    lineEdit()->end(true);
  } else {
    type_ahead_.SetSearchText(an_item);
  }
  // Further typing that stays on the same item tells the owner nothing.
  if (changed) {
    Choose();
    // Otherwise closing the list would bring this row back after Backspace or more typing has left
    // it.
    clicked_index_ = kNoItem;
  }
  return true;
}

void TCustomQvComboBox::Choose() {
  if (OnClick) OnClick();
  // If a handler below closes the list, hidePopup sets this same row again.
  clicked_index_ = currentIndex();
  if (OnSelect) {
    OnSelect();
  } else {
    Change();
  }
}

void TCustomQvComboBox::Change() {
  if (OnChange) OnChange();
}

}  // namespace reentrust
