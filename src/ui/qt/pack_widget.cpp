#include "ui/qt/pack_widget.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace reentrust {
namespace {

// Owned by the widget that it watches.
class ReleaseRepair final : public QObject {
 public:
  using QObject::QObject;

 private:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    const auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (!mouse) return false;
    const bool held = mouse->buttons().testFlag(Qt::LeftButton);
    if (mouse->button() == Qt::LeftButton) pressed_ = event->type() != QEvent::MouseButtonRelease;
    if (event->type() != QEvent::MouseMove || !pressed_ || held) return false;
    QMouseEvent release(QEvent::MouseButtonRelease, mouse->position(), mouse->globalPosition(), Qt::LeftButton,
                        mouse->buttons(), mouse->modifiers());
    QCoreApplication::sendEvent(receiver, &release);
    return true;
  }

  bool pressed_ = false;
};

}  // namespace

std::string TypedCharacter(const QKeyEvent& event) {
  const int key = event.key();
  if (event.modifiers().testFlag(Qt::AltModifier) || key == Qt::Key_Delete) return {};
  if (key == Qt::Key_Return || key == Qt::Key_Enter) return std::string(kEnter);
  if (key == Qt::Key_Escape) return std::string(kEscape);
  if (key == Qt::Key_Backspace) return std::string(kBackspace);
  if (!event.modifiers().testFlag(Qt::ControlModifier)) return ToGbk(event.text());
  return key >= Qt::Key_A && key <= Qt::Key_Z ? std::string(1, static_cast<char>(key - Qt::Key_A + 1)) : std::string();
}

void RepairLostRelease(QWidget* widget) {
  widget->setMouseTracking(true);
  widget->installEventFilter(new ReleaseRepair(widget));
}

}  // namespace reentrust
