#pragma once

#include <QLineEdit>

#include "ui/qt/pack_widget.h"
#include "ui/rules/custom_edit.h"

namespace reentrust {

class TUnitPanel;

// The pack's typed input box. Use MaxLength rather than Qt's maxLength, which counts otherwise and cuts a text that the
// program sets.
class TQvEdit : public PackWidget<QLineEdit, TCustomQvEdit> {
 public:
  explicit TQvEdit(QWidget* parent = nullptr);

  // Sees every key first. OnKeyDown does not see the four arrows.
  KeyEvent OnPreKeyDown;

  void SelectAll() override { selectAll(); }

  // Through the paste filter, as is every paste by the operator.
  void PasteFromClipboard();

 protected:
  void KeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
  void DefaultKey(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  EditText TextAroundSelection() const override;
  void ReplaceText(const std::string& text) override { setText(ToQt(text)); }
  void ReplaceSelection(const std::string& text) override { insert(ToQt(text)); }
  void MoveCaretToEnd() override { end(false); }
  bool IsReadOnly() const override { return isReadOnly(); }
  void ClearPasswordChar() override { setEchoMode(Normal); }
  void SetColor(std::optional<Rgb> color) override;
  void PopUpBigNumber(const std::string& caption) override;
  void HideBigNumber() override;

  TUnitPanel* unit_panel_;  // a child
};

}  // namespace reentrust
