/*
 * Builds a context menu for a line edit, enables its entries by the field's present state and runs
 * it until it closes.
 */
#include "ui/qt/edit_menu.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include "ui/qt/convert.h"

namespace reentrust {

void ShowEditMenu(QLineEdit& field, QPoint place, const std::function<void()>& paste) {
  const bool writable = !field.isReadOnly();
  // Text that is masked can be neither cut nor copied, though it can still be deleted.
  const bool copyable = field.hasSelectedText() && field.echoMode() == QLineEdit::Normal;
  QMenu menu(&field);
  menu.setFont(field.font());
  const auto add = [&](std::string_view caption, bool enabled, auto action) {
    menu.addAction(ToQt(caption), &field, action)->setEnabled(enabled);
  };
  add("撤销(&U)", writable && field.isUndoAvailable(), &QLineEdit::undo);
  add("重做(&R)", writable && field.isRedoAvailable(), &QLineEdit::redo);
  menu.addSeparator();
  add("剪切(&T)", writable && copyable, &QLineEdit::cut);
  add("复制(&C)", copyable, &QLineEdit::copy);
  add("粘贴(&P)", writable && !QGuiApplication::clipboard()->text().isEmpty(), paste);
  add("删除(&D)", writable && field.hasSelectedText(), &QLineEdit::del);
  menu.addSeparator();
  // Disabled for an empty field too, as both texts are then empty.
  add("全选(&A)", field.selectedText() != field.text(), &QLineEdit::selectAll);
  // Blocks until the menu closes, so the local menu and the borrowed `paste` outlive their use.
  menu.exec(place);
}

}  // namespace reentrust
