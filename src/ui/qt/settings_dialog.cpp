#include <qdrawutil.h>

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

#include "ui/qt/drawing.h"
#include "ui/qt/edit.h"
#include "ui/rules/settings_form.h"
#include "ui/rules/views.h"

namespace reentrust {
namespace {

// The title lies on the frame's line. Qt's styles put it above, where it would take the room of the first row.
class Group final : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

 private:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QRect label(6, 0, fontMetrics().horizontalAdvance(title()) + 4, fontMetrics().height());
    qDrawShadeRect(&painter, rect().adjusted(0, label.height() / 2, 0, 0), palette(), true);
    painter.fillRect(label, palette().window());
    painter.drawText(label, Qt::AlignCenter, title());
  }
};

// Every widget is a child of the dialog; they are created in tab order.
class TReentrustConfigFrm final : public SettingsDialog {
 public:
  TReentrustConfigFrm() {
    dialog_.setWindowTitle(ToQt(kSettingsCaption));
    dialog_.setFont(DialogFont());
    dialog_.setFixedSize(ToQt(kSettingsClient));
    dialog_.setAttribute(Qt::WA_QuitOnClose, false);  // it may be the host's only window
    const std::array groups = {Add<Group>(kSettingGroups[0]), Add<Group>(kSettingGroups[1])};
    for (std::size_t row = 0; row < kSettingRows.size(); ++row) AddRow(row, groups.at(kSettingRows[row].group));
    QObject::connect(Add<QPushButton>(kSaveButton), &QPushButton::clicked, [this] {
      if (form_.Save()) dialog_.accept();
    });
    QObject::connect(Add<QPushButton>(kCancelButton), &QPushButton::clicked, &dialog_, &QDialog::reject);
  }

  // The parent is a platform window, which Qt cannot place a dialog over.
  void ShowModal(WindowHandle) override {
    if (std::exchange(showing_, true)) return dialog_.raise();
    form_.FormShow();
    dialog_.move(dialog_.screen()->geometry().center() - dialog_.rect().center());
    dialog_.exec();
    dialog_.hide();  // it still shows when the application's exit ended it
    showing_ = false;
  }

 private:
  template <typename Kind>
  Kind* Add(const CaptionedPlace& item) {
    auto* widget = new Kind(ToQt(item.caption), &dialog_);
    widget->setGeometry(ToQt(item.place));
    return widget;
  }

  void AddRow(std::size_t index, QWidget* group) {
    const SettingRow& row = kSettingRows[index];
    auto* label = new QLabel(ToQt(row.Label()), group);
    label->setGeometry(ToQt(row.LabelPlace()).adjusted(0, -4, 0, 4));  // a substitute font may be taller

    auto* edit = new TQvEdit(group);
    edit->setGeometry(ToQt(row.EditPlace()));
    form_.Attach(index, *edit);

    const Rect place = row.UpDownPlace();
    for (const int step : {1, -1}) {
      auto* button = new QToolButton(group);
      button->setGeometry(place.left, place.top + (step > 0 ? 0 : place.height / 2), place.width, place.height / 2);
      button->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
      button->setFocusPolicy(Qt::NoFocus);
      button->setAutoRepeat(true);
      QObject::connect(button, &QToolButton::clicked, [this, index, step] { form_.Step(index, step); });
    }
  }

  SettingsForm form_;
  QDialog dialog_;
  bool showing_ = false;
};

}  // namespace

std::unique_ptr<SettingsDialog> MakeSettingsDialog() { return std::make_unique<TReentrustConfigFrm>(); }

}  // namespace reentrust
