#pragma once

#include <gmock/gmock.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/common/fixtures.h"
#include "ui/qt/convert.h"

namespace reentrust::test {

// An application on Qt's offscreen platform, and an empty form. Keys and clicks enter where the window system's would,
// so Qt routes them and moves the focus as it does for an operator. Every message box is noted and closed.
class UiTest : public testing::Test {
 protected:
  UiTest();

  // A new widget on the form, below the ones added before.
  template <typename Kind>
  Kind& Add(QWidget* parent = nullptr, int height = 22) {
    auto* widget = new Kind(parent ? parent : &form_);
    widget->setGeometry(8, std::exchange(next_top_, next_top_ + height + 6), 160, height);
    return *widget;
  }

  // Shows a window and waits until it is the active one.
  static void Show(QWidget& window);

  // Delivers the events that wait.
  static void Settle();

  // These go to the widget that has the focus. Type sends ASCII as keys, and the rest as an input method does.
  static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
  static void Type(std::string_view gbk);

  // A key that brings its character whatever the modifiers, as it does from an X server.
  static void PressWithText(char character, Qt::KeyboardModifiers modifiers);

  // The left button, at a point of the widget or else at its centre.
  static void Click(QWidget& widget, std::optional<QPoint> point = {});
  static void MouseDown(QWidget& widget, std::optional<QPoint> point = {});
  static void MouseUp(QWidget& widget, std::optional<QPoint> point = {});
  static void MouseMove(QWidget& widget, std::optional<QPoint> point = {});

  // One notch down, over the widget's centre.
  static void TurnWheel(QWidget& widget);

  // Asks the widget for its menu, runs `operate` in it and closes it. Returns the texts of its lines; none without a
  // menu.
  std::vector<std::string> UseMenu(
      QWidget& widget, const std::function<void()>& operate = [] {});

  // Runs `action` from the next event loop, such as that of a modal dialog about to open.
  void Later(std::function<void()> action);

  // The texts of the boxes shown since the last call.
  std::vector<std::string> TakeMessages() { return std::exchange(messages_, {}); }

  // Runs while a box is open, and closes it.
  std::function<void(QMessageBox&)> answer_box_ = [](QMessageBox& box) { box.button(QMessageBox::Ok)->click(); };

 private:
  class Application final : public QApplication {
   public:
    explicit Application(UiTest& test);
    bool notify(QObject* receiver, QEvent* event) override;

   private:
    UiTest& test_;
  };

  std::vector<std::string> messages_;
  int next_top_ = 8;
  ScopedVariable platform_{"QT_QPA_PLATFORM", "offscreen"};
  Application application_{*this};

 protected:
  QWidget form_;
};

}  // namespace reentrust::test
