#pragma once

#include <QDate>
#include <QFrame>
#include <QPushButton>
#include <functional>

namespace reentrust {

// The calendar that drops down from a date picker. A click on a day, Enter, Escape and a press elsewhere close it.
class CalendarPopup final : public QFrame {
 public:
  struct Options {
    QDate date;
    QDate earliest;
    QDate latest;
    bool show_today = true;  // a line below the month that names today, and chooses it when clicked
    bool show_today_circle = true;
  };

  explicit CalendarPopup(QWidget* picker);

  // A day was clicked, or reached with the keys.
  std::function<void(QDate)> on_chosen;
  std::function<void()> on_closed;

  // Below the picker, or above it where the screen ends.
  void Open(const Options& options);

 private:
  class Month;

  void keyPressEvent(QKeyEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void Finish(QDate date);

  Month* month_;  // children
  QPushButton* today_;
};

}  // namespace reentrust
