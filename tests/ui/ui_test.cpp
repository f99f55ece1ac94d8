/*
 * Turns test steps into Qt events and drains the event queue after them, so a test can check the
 * outcome on its next line. Keys and mouse events go to the window, and Qt picks the widget. Modal
 * loops block their caller, so whatever must happen inside one is queued beforehand with Later, as
 * UseMenu does. Message boxes are caught in notify, which notes their text and queues the answer.
 */
#include "tests/ui/ui_test.h"

#include <QInputMethodEvent>
#include <QMenu>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>

#include "platform/posix/message_queue.h"
#include "platform/window.h"

namespace reentrust::test {
namespace {

// QApplication keeps referring to the argument count and array for as long as it lives, so they
// are static.
char program[] = "ui_test";
char* command_line[] = {program, nullptr};
int argument_count = 1;

void SendMouse(QTest::MouseAction action, QWidget& widget, std::optional<QPoint> point) {
  // The event is sent to the native window, which expects the point in its own coordinates.
  const QPoint place = widget.mapTo(widget.window(), point.value_or(widget.rect().center()));
  const Qt::MouseButton button = action == QTest::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QTest::mouseEvent(action, widget.window()->windowHandle(), button, {}, place);
}

}  // namespace

// Serves the thread's window messages as a host does.
UiTest::Application::Application(UiTest& test) : QApplication(argument_count, command_line), test_(test) {
  // The descriptor becomes readable when window messages wait, so they are dispatched from
  // whichever Qt loop is running, a modal one included.
  auto* messages = new QSocketNotifier(platform::MessageQueueDescriptor(), QSocketNotifier::Read, this);
  connect(messages, &QSocketNotifier::activated, this, [] { platform::DispatchMessages(); });
}

bool UiTest::Application::notify(QObject* receiver, QEvent* event) {
  if (auto* box = event->type() == QEvent::Show ? qobject_cast<QMessageBox*>(receiver) : nullptr) {
    test_.messages_.push_back(ToGbk(box->text()));
    // The box is only about to show, so the answer waits for its event loop. With the box as
    // context, the timer is dropped if the box goes first.
    QTimer::singleShot(0, box, [this, box] {
      Settle();
      test_.answer_box_(*box);
    });
  }
  return QApplication::notify(receiver, event);
}

// The members are ready by now, in an order that matters: the platform variable, then the
// application that reads it, then the form, since a widget needs an application.
UiTest::UiTest() { form_.setGeometry(100, 100, 400, 400); }

void UiTest::Show(QWidget& window) {
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  Settle();
}

// Twice, since one event often posts another.
void UiTest::Settle() {
  QApplication::processEvents();
  QApplication::processEvents();
}

void UiTest::Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  // A focus change may still be waiting, and the key must go to the window that ends up with the
  // focus.
  Settle();
  ASSERT_TRUE(QApplication::focusWindow());
  QTest::keyClick(QApplication::focusWindow(), key, modifiers);
  Settle();
}

void UiTest::Type(std::string_view gbk) {
  for (const QChar character : ToQt(gbk)) {
    // Settles and looks up the focus for each character, since the one before may have moved it.
    Settle();
    ASSERT_TRUE(QApplication::focusWidget());
    if (character.unicode() < 0x80) {
      QTest::keyClick(QApplication::focusWindow(), character.toLatin1());
    } else {
      QInputMethodEvent commit;
      commit.setCommitString(character);
      QApplication::sendEvent(QApplication::focusWidget(), &commit);
    }
  }
  Settle();
}

void UiTest::PressWithText(char character, Qt::KeyboardModifiers modifiers) {
  ASSERT_TRUE(QApplication::focusWindow());
  QTest::sendKeyEvent(QTest::Click, QApplication::focusWindow(), QTest::asciiToKey(character), character, modifiers);
  Settle();
}

void UiTest::Click(QWidget& widget, std::optional<QPoint> point) {
  MouseDown(widget, point);
  MouseUp(widget, point);
}

void UiTest::MouseDown(QWidget& widget, std::optional<QPoint> point) {
  SendMouse(QTest::MousePress, widget, point);
  Settle();
}

void UiTest::MouseUp(QWidget& widget, std::optional<QPoint> point) {
  SendMouse(QTest::MouseRelease, widget, point);
  Settle();
}

void UiTest::MouseMove(QWidget& widget, std::optional<QPoint> point) {
  SendMouse(QTest::MouseMove, widget, point);
  Settle();
}

void UiTest::TurnWheel(QWidget& widget) {
  const QPoint centre = widget.rect().center();
  QWheelEvent notch(centre, widget.mapToGlobal(centre), {}, {0, -120}, {}, {}, Qt::NoScrollPhase, false);
  QSpontaneKeyEvent::setSpontaneous(&notch);  // only the window system's wheel moves the focus
  // Calls notify directly because sendEvent would clear the spontaneous flag.
  qApp->notify(&widget, &notch);
  Settle();
}

std::vector<std::string> UiTest::UseMenu(QWidget& widget, const std::function<void()>& operate) {
  std::vector<std::string> texts;
  Later([&] {
    // A guarded pointer, since `operate` may close the menu and so delete it.
    const QPointer menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    for (const QAction* action : menu->actions()) texts.push_back(ToGbk(action->text()));
    operate();
    if (menu) menu->close();
  });
  QContextMenuEvent request(QContextMenuEvent::Keyboard, {}, {});
  QApplication::sendEvent(&widget, &request);
  // Without a menu, sendEvent returns at once; the queued action, which refers to locals, then
  // runs here, before they go.
  Settle();
  return texts;
}

void UiTest::Later(std::function<void()> action) {
  // Bound to the application, so a pending action is dropped with it. The Settle inside lets a
  // window that is just opening finish first.
  QTimer::singleShot(0, &application_, [action = std::move(action)] {
    Settle();
    action();
  });
}

}  // namespace reentrust::test
