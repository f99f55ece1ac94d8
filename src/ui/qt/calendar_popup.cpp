#include "ui/qt/calendar_popup.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "support/date_text.h"
#include "ui/qt/convert.h"

namespace reentrust {

class CalendarPopup::Month final : public QCalendarWidget {
 public:
  using QCalendarWidget::QCalendarWidget;

  bool circle_today = true;

 private:
  void paintCell(QPainter* painter, const QRect& cell, QDate date) const override {
    QCalendarWidget::paintCell(painter, cell, date);
    if (!circle_today || date != QDate::currentDate()) return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::red);
    painter->drawEllipse(cell.adjusted(1, 1, -1, -1));
    painter->restore();
  }
};

CalendarPopup::CalendarPopup(QWidget* picker)
    : QFrame(picker, Qt::Popup), month_(new Month(this)), today_(new QPushButton(this)) {
  setAttribute(Qt::WA_WindowPropagation);
  setAttribute(Qt::WA_NoMouseReplay);  // or a press on the drop button would close it and open it again
  setFrameStyle(QFrame::Box | QFrame::Plain);
  month_->setLocale(QLocale::Chinese);
  month_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  today_->setFlat(true);
  today_->setFocusPolicy(Qt::NoFocus);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins({});
  column->setSpacing(0);
  column->addWidget(month_);
  column->addWidget(today_);

  connect(month_, &QCalendarWidget::selectionChanged, this, [this] {
    if (isVisible()) on_chosen(month_->selectedDate());
  });
  connect(month_, &QCalendarWidget::clicked, this, &CalendarPopup::Finish);
  connect(month_, &QCalendarWidget::activated, this, &CalendarPopup::Finish);
  connect(today_, &QPushButton::clicked, this, [this] { Finish(QDate::currentDate()); });
}

void CalendarPopup::Open(const Options& options) {
  const QDate today = QDate::currentDate();
  month_->setDateRange(options.earliest, options.latest);
  month_->setSelectedDate(options.date);
  month_->circle_today = options.show_today_circle;
  today_->setText(ToQt("今天: " + FormatDateTime(CurrentDateFormats().short_date, platform::Now())));
  today_->setEnabled(today >= options.earliest && today <= options.latest);
  today_->setVisible(options.show_today);
  adjustSize();

  const QWidget& picker = *parentWidget();
  const QRect desktop = picker.screen()->availableGeometry();
  QPoint corner = picker.mapToGlobal(QPoint(0, picker.height()));
  if (corner.y() + height() > desktop.bottom() + 1) corner.ry() -= picker.height() + height();
  move(std::min(corner.x(), desktop.right() + 1 - width()), corner.y());
  show();
  month_->setFocus();
}

// No key goes on to the picker.
void CalendarPopup::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_F4) hide();
}

void CalendarPopup::hideEvent(QHideEvent*) { on_closed(); }

void CalendarPopup::Finish(QDate date) {
  if (!isVisible()) return;
  on_chosen(date);
  hide();
}

}  // namespace reentrust
