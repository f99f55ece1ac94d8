#pragma once

#include <QComboBox>
#include <functional>
#include <string>
#include <string_view>

#include "ui/qt/drawing.h"
#include "ui/qt/pack_widget.h"
#include "ui/rules/lists/combo_search.h"

namespace reentrust {

// A combo box over item lines that finds the item while the operator types its line, its name or the name's pinyin
// initials. Up and Down move the focus, not the choice. Qt's currentIndex and maxVisibleItems serve as they are.
class TCustomQvComboBox : public PackWidget<QComboBox, ValueControl>, public ItemFormat {
 public:
  explicit TCustomQvComboBox(QWidget* parent = nullptr);

  bool ShowValueText = true;  // the code stands before the name
  bool PinyinSearch = false;
  bool AutoComplete = true;   // typing searches
  bool AutoDropDown = false;  // typing opens the list
  bool AutoDropDownWidth = true;
  int MaxDropDownWidth = 300;  // 0 for no bound

  std::function<void()> OnChange;
  std::function<void()> OnClick;   // the operator chose an item, by mouse or by key
  std::function<void()> OnSelect;  // follows OnClick; OnChange does where this is not set
  std::function<void()> OnDropDown;
  std::function<void()> OnCloseUp;
  TMeasureColorEvent OnMeasureColor;
  std::function<void(QPainter& painter, int index, const QRect& rect, const ItemStyle& style)> OnDrawItem;

  ItemLines Items() const;

  // No item is current afterwards.
  void SetItems(const ItemLines& lines);
  void Clear();

  // The edit field's text, or without one the current item's line.
  std::string Text() const { return ToGbk(currentText()); }

  // A new combo box has none.
  void SetEditField(bool present);

  bool DroppedDown() const;

  // Makes the first item that `an_item` finds current, as typing does. An empty text chooses none, and gives false.
  bool SelectItem(std::string_view an_item);
  int FindItem(std::string_view an_item) const;

  // Unlike the other controls, it does not accept its present value on changing to emNormal.
  void SetZEditMode(TQvEditMode mode) override { Control::SetZEditMode(mode); }

  void KeyPress(std::string& character) override;
  void showPopup() override;
  void hidePopup() override;

 protected:
  virtual platform::Tick KeyTime() const { return platform::TickCount(); }

  std::string Value() const override { return Text(); }
  void RestoreValue(const std::string& value) override;
  void KeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  class ItemDelegate;
  class ListWatcher;

  void DrawItem(QPainter& painter, int index, const QRect& rect, bool selected) const;
  int DroppedWidth();
  void RememberClick(QPoint point);
  void KeyInList(QKeyEvent* key);
  std::string TypedSoFar() const;
  void Backspace();
  void Choose();
  void Change();

  TypeAhead type_ahead_;
  int value_width_ = 0;          // measured at the first drop-down
  int clicked_index_ = kNoItem;  // chosen while the list is down
};

}  // namespace reentrust
