#pragma once

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <functional>
#include <string>

#include "ui/qt/convert.h"
#include "ui/qt/toolkit.h"
#include "ui/rules/control.h"

namespace reentrust {

// `key` is a Qt::Key; a handler consumes it by setting it to 0.
using KeyEvent = std::function<void(int& key, Qt::KeyboardModifiers modifiers)>;

// The character that a key types, in GBK: a control character for Ctrl with a letter, and none for any other key
// with Ctrl or Alt, or one that only moves or deletes forwards.
std::string TypedCharacter(const QKeyEvent& event);

// Takes the left button's release for lost when the mouse moves over `widget` without it, and delivers one.
void RepairLostRelease(QWidget* widget);

// Joins a Qt widget to the rules of a control: it runs the focus protocol, and passes each key through KeyDown and then
// its character through KeyPress before the widget sees what is left of it. Qt's own properties and signals serve for
// everything that is not the pack's.
template <typename QtWidget, std::derived_from<Control> Rules>
class PackWidget : public QtWidget, public Rules {
 public:
  explicit PackWidget(QWidget* parent = nullptr) : QtWidget(parent) {}

  KeyEvent OnKeyDown;
  KeyEvent OnKeyUp;

  Widget AsWidget() const final { return ToWidget(this); }

 protected:
  virtual void KeyDown(int& key, Qt::KeyboardModifiers modifiers) {
    if (OnKeyDown) OnKeyDown(key, modifiers);
  }

  // Up and Down move between the tab stops and are consumed. Returns whether the key was one of them.
  bool MoveFocusOnArrow(int& key) {
    if (key != Qt::Key_Up && key != Qt::Key_Down) return false;
    this->MoveFocus(std::exchange(key, 0) == Qt::Key_Up ? Direction::kBackward : Direction::kForward);
    return true;
  }

  // Gets the key that the handlers have let through.
  virtual void DefaultKey(QKeyEvent* event) { QtWidget::keyPressEvent(event); }

  void keyPressEvent(QKeyEvent* event) override {
    event->accept();
    int key = event->key();
    if (key != 0 && key != Qt::Key_unknown) {
      KeyDown(key, event->modifiers() & ~Qt::KeypadModifier);
      if (key == 0) return;
    }
    const std::string typed = TypedCharacter(*event);
    std::string character = typed;
    if (!typed.empty()) {
      this->KeyPress(character);
      if (character.empty()) return;
    }
    // Never the event's own text: Qt would type that of a key with Alt, or of the keypad with Ctrl, unfiltered.
    QKeyEvent passed(QEvent::KeyPress, character == typed ? key : 0, event->modifiers(), ToQt(character),
                     event->isAutoRepeat());
    DefaultKey(&passed);
    if (passed.key() == event->key()) event->setAccepted(passed.isAccepted());
  }

  void keyReleaseEvent(QKeyEvent* event) override {
    int key = event->key();
    if (OnKeyUp) OnKeyUp(key, event->modifiers() & ~Qt::KeypadModifier);
    if (key != 0) QtWidget::keyReleaseEvent(event);
  }

  // What an input method commits is typed character by character, so that no filter is bypassed.
  void inputMethodEvent(QInputMethodEvent* event) override {
    if (event->commitString().isEmpty()) return QtWidget::inputMethodEvent(event);
    QInputMethodEvent end_of_composition;
    QtWidget::inputMethodEvent(&end_of_composition);
    for (const char32_t code : event->commitString().toUcs4()) {
      QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUcs4(&code, 1));
      keyPressEvent(&key);
    }
    QInputMethodEvent rest(event->preeditString(), event->attributes());
    if (!rest.preeditString().isEmpty()) QtWidget::inputMethodEvent(&rest);
  }

  bool event(QEvent* event) override {
    if (event->type() == QEvent::Show) WatchFocus(this->window());
    return QtWidget::event(event);
  }
};

}  // namespace reentrust
