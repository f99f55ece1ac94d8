#pragma once

#include <QListWidget>

#include "ui/qt/drawing.h"
#include "ui/qt/pack_widget.h"

namespace reentrust {

// A check list of lines whose fields are a code, a name and more; it shows the first two in columns. Ctrl+A checks all
// and Ctrl+D none; Enter and the arrows leave it at its ends.
class TQvCheckListBox : public PackWidget<QListWidget, ValueControl> {
 public:
  explicit TQvCheckListBox(QWidget* parent = nullptr);

  char MaskChar = '|';  // separates the fields of a line, and the codes in AsString
  int ValueWidth = 0;   // of the code column
  int ItemHeight = 0;   // 0 for the font's height
  TMeasureColorEvent OnMeasureColor;

  // The operator has toggled the current line.
  std::function<void()> OnClickCheck;

  void AddLine(std::string_view line);
  std::string Line(int index) const { return ToGbk(item(index)->text()); }
  bool Checked(int index) const { return item(index)->checkState() == Qt::Checked; }
  void SetChecked(int index, bool checked) { item(index)->setCheckState(checked ? Qt::Checked : Qt::Unchecked); }
  void Clear();

  // The checked codes, in the order of the lines. Outside emNormal, setting them forgets the accepted value.
  std::string AsString() const;
  void SetAsString(std::string_view codes);

  void DoEnter() override;
  bool DoExit() override;
  void KeyPress(std::string& character) override;

 protected:
  void KeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
  void DefaultKey(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  std::string Value() const override { return AsString(); }
  void RestoreValue(const std::string& value) override { SetAsString(value); }

  std::string Code(int index) const;
  bool AtLastLine() const { return currentRow() + 1 == count(); }
  void ToggleCurrent();
};

}  // namespace reentrust
