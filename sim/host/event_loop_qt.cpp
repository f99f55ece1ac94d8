/*
 * Runs the user-interface thread on Qt's loop, which serves the module's messages too: a notifier
 * on the message queue's descriptor dispatches them when it turns readable. MakeEventLoop settles
 * SIGPIPE and the platform plugin first, because QApplication reads that choice as it is
 * constructed.
 */
#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>

#include "event_loop.h"
#include "guard.h"
#include "platform/posix/message_queue.h"
#include "platform/window.h"

namespace reentrust::sim {
namespace {

void ChoosePlatform() {
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
  // With DISPLAY set, Qt tries xcb first and falls back to offscreen.
  qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb;offscreen");
}

class QtEventLoop final : public EventLoop {
 public:
  QtEventLoop() {
    // Closing the last window must not end the loop; that is up to `finished`.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&messages_, &QSocketNotifier::activated, [] { Guard(platform::DispatchMessages); });
  }

  bool HasDisplay() const override { return QApplication::platformName() != QLatin1String("offscreen"); }

  void RunUntil(const std::function<bool()>& finished) override {
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      if (finished()) QApplication::exit();
    });
    timer.start(50);
    QApplication::exec();
  }

 private:
  // QApplication keeps references to the count and the array, so they are declared before it and
  // outlive it.
  char name_[15] = "reentrust-host";
  char* arguments_[2] = {name_, nullptr};
  int argument_count_ = 1;
  QApplication application_{argument_count_, arguments_};
  QSocketNotifier messages_{platform::MessageQueueDescriptor(), QSocketNotifier::Read};
};

}  // namespace

std::unique_ptr<EventLoop> MakeEventLoop() {
  std::signal(SIGPIPE, SIG_IGN);  // a reader of the output that goes away must not end the task in mid-order
  ChoosePlatform();
  return std::make_unique<QtEventLoop>();
}

}  // namespace reentrust::sim
