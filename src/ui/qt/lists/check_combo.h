#pragma once

#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

#include "ui/qt/drawing.h"
#include "ui/qt/lists/combo_button.h"
#include "ui/qt/lists/popup_grid.h"
#include "ui/qt/pack_widget.h"
#include "ui/rules/lists/check_items.h"

namespace reentrust {

enum TSortType { stNone, stData, stText, stBoth };
using TQvCheckComboCompareEvent = std::function<int(std::string_view a, std::string_view b)>;

// A field that holds the codes of the items checked in its popup list. Typing codes checks items and checking items
// rewrites the text; letters search the codes and the pinyin initials of the names; Ctrl+F opens the filter dialog.
// OnKeyDown and OnKeyPress see only an Escape that closes no list.
class Tqvcheckcombo : public PackWidget<QLineEdit, ValueControl>, private CheckItems {
 public:
  explicit Tqvcheckcombo(QWidget* parent = nullptr);

  using CheckItems::AllCodes;
  using CheckItems::GetItemCaption;
  using CheckItems::GetItemCode;
  using CheckItems::GetItemKey;
  using CheckItems::IndexOfCode;
  using CheckItems::Items;
  using CheckItems::UpdateMultiCharCodes;
  using CheckItems::ValueSecondTextIndex;
  using CheckItems::ValueTextIndex;
  char& FMaskChar = MaskChar;

  int MaxLength = 0;         // of what the operator types, in bytes; 0 for no limit
  bool ChargeCount = false;  // enforces ItemLimit
  int ItemLimit = 1000;
  int DropDownCount = 8;
  bool AutoGridSize = true;  // the list is as wide as its items, not as the field
  int ValueWidth = 0;        // of the code column; measured at every drop-down

  // Kept for the owner; the combo does not act on them.
  int DropDownWidth = 0;
  TSortType SortType = stNone;
  bool CaseSensitive = false;
  TQvCheckComboCompareEvent OnCompare;

  std::function<void()> OnChange;
  std::function<void()> OnDropDown;
  TMeasureColorEvent OnMeasureColor;

  // The code mode stays as it is: see Loaded and UpdateMultiCharCodes.
  void SetItems(ItemLines lines);

  // For the form, once it has set the combo up: empties the text and takes the code mode from the items.
  void Loaded();

  std::string Text() const { return ToGbk(text()); }
  void SetText(std::string_view text);
  void Clear() { SetText(""); }

  // Rewrites the text to the known codes in item order.
  void Update();

  struct CheckedItems {
    int count;
    std::string lines;  // joined as the codes are
  };
  CheckedItems GetCheckedItems();

  bool ReadOnly() const { return isReadOnly(); }
  void SetReadOnly(bool read_only);

  // 0 for no bound.
  int MaxDropDownWidth() const { return max_drop_down_width_; }
  void SetMaxDropDownWidth(int width) { max_drop_down_width_ = std::max(width, 0); }

  int GetMinHeight() const;

  // The field keeps the keyboard while the list is down.
  virtual void DropDown();
  virtual void CloseUp();
  bool DroppedDown() const { return list_.isVisible(); }

  TPopupGrid& PopupList() { return list_; }
  TComboButton& DropButton() { return button_; }
  QLabel& HintLabel() { return hint_; }

  void DoEnter() override;
  bool DoExit() override;
  void KeyPress(std::string& character) override;

 protected:
  std::string Value() const override { return Text(); }
  void RestoreValue(const std::string&) override {}  // only Escape puts the accepted text back
  void KeyDown(int& key, Qt::KeyboardModifiers modifiers) override;

  bool event(QEvent* event) override;
  bool eventFilter(QObject* receiver, QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // check_combo.cpp
  void Change();
  void EnforceItemLimit(const std::string& before);
  void ShowChecks();
  void ShowHint();

  // check_combo_keys.cpp
  void Enter();
  void Escape(std::string& character);
  bool TypeCode(char key);
  bool ControlKey(int key);
  void ListKey(int& key, bool alt);
  void Filter();

  // check_combo_popup.cpp
  QRect ListBounds();
  void OpenAtFirstItem();
  void ToggleItem(int index);
  void PressButton();
  bool ForwardMouseToList(const QEvent& event);
  bool CancelsMode(QObject* receiver, const QEvent& event) const;

  int max_drop_down_width_ = 300;
  std::string last_accepted_text_;  // what the next change starts from
  const QColor saved_color_ = palette().color(QPalette::Base);
  QLabel hint_{this};
  TComboButton button_{this};
  TPopupGrid list_{this, *this, ValueWidth, OnMeasureColor};
};

}  // namespace reentrust
