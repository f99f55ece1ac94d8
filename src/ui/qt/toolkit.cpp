#include "ui/qt/toolkit.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <array>

#include "ui/qt/convert.h"
#include "ui/rules/control.h"
#include "ui/rules/message_box.h"

namespace reentrust {
namespace {

using Box = QMessageBox;

struct BoxButton {
  Box::StandardButton id;
  std::string_view caption;
};

// By the lowest four bits of the flags, by the next four, and by the result less 1.
constexpr std::array<Box::StandardButtons, 6> kButtonSets = {Box::Ok,
                                                             Box::Ok | Box::Cancel,
                                                             Box::Abort | Box::Retry | Box::Ignore,
                                                             Box::Yes | Box::No | Box::Cancel,
                                                             Box::Yes | Box::No,
                                                             Box::Retry | Box::Cancel};
constexpr std::array kIcons = {Box::NoIcon, Box::Critical, Box::Question, Box::Warning, Box::Information};
constexpr std::array<BoxButton, 7> kResults = {{
    {Box::Ok, "确定"},
    {Box::Cancel, "取消"},
    {Box::Abort, "中止(&A)"},
    {Box::Retry, "重试(&R)"},
    {Box::Ignore, "忽略(&I)"},
    {Box::Yes, "是(&Y)"},
    {Box::No, "否(&N)"},
}};

QWidget* Native(Widget widget) { return static_cast<QWidget*>(widget.handle); }

// The parts of a control count as that control.
QWidget* WholeControl(QWidget* widget) {
  for (QWidget* outer = widget; !outer->isWindow(); outer = outer->parentWidget()) {
    if (dynamic_cast<Control*>(outer)) return outer;
  }
  return widget;
}

class QtToolkit final : public Toolkit {
 public:
  std::vector<Widget> TabOrder(Widget widget) const override {
    std::vector<Widget> order;
    const QWidget* form = Native(widget)->window();
    for (QWidget* next = form->nextInFocusChain(); next != form; next = next->nextInFocusChain()) {
      const bool takes_focus = next->focusPolicy() != Qt::NoFocus && !next->focusProxy();
      if (next->window() == form && WholeControl(next) == next && (takes_focus || AsControl(ToWidget(next)))) {
        order.push_back(ToWidget(next));
      }
    }
    return order;
  }

  Widget Parent(Widget widget) const override {
    return ToWidget(Native(widget)->isWindow() ? nullptr : Native(widget)->parentWidget());
  }

  bool IsFrame(Widget widget) const override { return dynamic_cast<ValidationFrame*>(Native(widget)) != nullptr; }
  bool IsTabStop(Widget widget) const override { return (Native(widget)->focusPolicy() & Qt::TabFocus) != 0; }

  bool CanFocus(Widget widget) const override {
    return Native(widget)->isEnabled() && Native(widget)->isVisibleTo(Native(widget)->window());
  }

  void GiveFocus(Widget widget) const override { Native(widget)->setFocus(Qt::TabFocusReason); }
  void Repaint(Widget widget) const override { Native(widget)->update(); }
  TBcWinControl* AsControl(Widget widget) const override { return dynamic_cast<TBcWinControl*>(Native(widget)); }

  std::int32_t ShowApplicationBox(Widget owner, const std::string& text, const std::string& caption,
                                  std::uint32_t flags) const override {
    const std::size_t buttons = flags & 0xF;
    const std::size_t icon = flags >> 4 & 0xF;
    QWidget* form = Native(owner)->window();
    Box box(kIcons[icon < kIcons.size() ? icon : 0], ToQt(caption), ToQt(text),
            kButtonSets[buttons < kButtonSets.size() ? buttons : 0], form);
    for (const auto& [id, name] : kResults) {
      if (QAbstractButton* button = box.button(id)) button->setText(ToQt(name));
    }
    box.setTextFormat(Qt::PlainText);
    box.setAttribute(Qt::WA_QuitOnClose, false);
    box.setFont(form->font());
    box.setWindowFlag(Qt::WindowStaysOnTopHint, (flags & kBoxTopmost) != 0);
    const auto pressed = std::ranges::find(kResults, box.exec(), &BoxButton::id);
    box.hide();  // it still shows when the application's exit ended it
    if (form->isVisible()) form->activateWindow();
    return pressed == kResults.end() ? 0 : static_cast<std::int32_t>(pressed - kResults.begin() + 1);
  }
};

constexpr QtToolkit kToolkit;

// Whether the mouse could change the value of `control` by this event, which needs no press: the wheel, the menu, and
// the middle button's release, which pastes.
bool EditsWithoutPress(const QEvent& event, const QWidget* control) {
  if (event.type() == QEvent::Wheel) {
    return qobject_cast<const QComboBox*>(control) || qobject_cast<const QAbstractSpinBox*>(control);
  }
  const bool pastes =
      event.type() == QEvent::MouseButtonRelease && static_cast<const QMouseEvent&>(event).button() == Qt::MiddleButton;
  return (pastes || event.type() == QEvent::ContextMenu) && dynamic_cast<const Control*>(control);
}

// Owned by its form.
class FocusWatcher final : public QObject {
 public:
  explicit FocusWatcher(QWidget* form) : QObject(form), form_(form) {
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
      if (now && now->window() == form_) FocusMovedTo(WholeControl(now));
    });
    qApp->installEventFilter(this);
  }

 private:
  void FocusMovedTo(QWidget* widget) {
    if (!watched_.contains(widget)) {
      watched_.append(widget);
      connect(widget, &QObject::destroyed, this, [this, widget] {
        watched_.removeOne(widget);
        focus_.Forget(ToWidget(widget));
      });
    }
    const QPointer<QWidget> target = widget;
    focus_.MovedTo(ToWidget(widget));
    if (target && form_->focusWidget() && WholeControl(form_->focusWidget()) != target) DropPendingPress(target);
  }

  // Qt moves the focus before it delivers the press that moved it. Where the move was refused, so is the press.
  void DropPendingPress(QWidget* target) {
    refused_ = target;
    QTimer::singleShot(0, this, [this] { refused_.clear(); });
  }

  // A control without the focus has not been let in: its entry was refused, or the form is not active.
  bool eventFilter(QObject* receiver, QEvent* event) override {
    auto* widget = event->isInputEvent() ? qobject_cast<QWidget*>(receiver) : nullptr;
    if (!widget || widget->window() != form_) return false;
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
      return refused_ && (widget == refused_ || refused_->isAncestorOf(widget));
    }
    const QWidget* control = WholeControl(widget);
    return !control->hasFocus() && EditsWithoutPress(*event, control);
  }

  QWidget* form_;
  FormFocus focus_;
  QList<QWidget*> watched_;
  QPointer<QWidget> refused_;
};

}  // namespace

Widget ToWidget(const QWidget* widget) { return {&kToolkit, const_cast<QWidget*>(widget)}; }

void WatchFocus(QWidget* form) {
  const auto is_watcher = [](QObject* child) { return dynamic_cast<FocusWatcher*>(child) != nullptr; };
  if (std::ranges::none_of(form->children(), is_watcher)) new FocusWatcher(form);
}

}  // namespace reentrust
