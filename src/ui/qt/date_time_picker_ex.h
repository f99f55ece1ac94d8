#pragma once

#include <QDateTimeEdit>
#include <QTimer>
#include <functional>
#include <string>

#include "ui/qt/calendar_popup.h"
#include "ui/qt/picker_look.h"

namespace reentrust {

enum TDateTimeKind { dtkDate, dtkTime };
enum TDTDateMode { dmComboBox, dmUpDown };

// A date or time picker with an optional check box, a flat look and a blank display. A date in dmComboBox has a drop
// button and a calendar; everything else has spin buttons. It starts at the present moment.
//
// The text is never edited: a digit goes straight into the value, so that what is shown is always what is read.
class TDateTimePickerEx : public QDateTimeEdit, public PickerColors {
 public:
  explicit TDateTimePickerEx(QWidget* parent = nullptr);

  bool ShowToday = true;
  bool ShowTodayCircle = true;

  // The operator has changed the value or the check box.
  std::function<void()> OnChange;
  std::function<void()> OnDropDown;
  std::function<void()> OnCloseUp;

  TDateTimeKind Kind() const { return kind_; }
  void SetKind(TDateTimeKind kind) { Set(kind_, kind); }
  TDTDateMode DateMode() const { return date_mode_; }
  void SetDateMode(TDTDateMode mode) { Set(date_mode_, mode); }

  // A pattern such as "yyyy-MM-dd"; empty for the module's format of the kind.
  const std::string& Format() const { return format_; }
  void SetFormat(const std::string& format) { Set(format_, format); }

  // While the box shows unchecked, only the calendar changes the value, and that checks it.
  bool ShowCheckbox() const { return show_checkbox_; }
  void SetShowCheckbox(bool show) { Set(show_checkbox_, show); }
  bool Checked() const { return checked_; }
  void SetChecked(bool checked) { Set(checked_, checked); }

  // False gives the flat look, in the colours of PickerColors.
  bool Ctl3D() const { return ctl3d_; }
  void SetCtl3D(bool native) { Set(ctl3d_, native); }
  TBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(TBorderStyle style) { Set(border_style_, style); }

  // Shows FormatBlank in place of the value, until a picker with spin buttons is entered or a day is chosen.
  bool ShowBlank() const { return show_blank_; }
  void SetShowBlank(bool show) { Set(show_blank_, show); }
  const std::string& FormatBlank() const { return format_blank_; }
  void SetFormatBlank(const std::string& format) { Set(format_blank_, format.empty() ? std::string(2, ' ') : format); }

  // Whole days; a null date is no limit. A value outside moves to the limit. Throws std::range_error for an empty
  // range.
  QDate MinDate() const { return min_date_; }
  void SetMinDate(QDate date) { SetRange(date, max_date_); }
  void SetRange(QDate earliest, QDate latest);

  bool DroppedDown() const { return calendar_->isVisible(); }

  void stepBy(int steps) override;

 protected:
  bool HasSpinButtons() const { return date_mode_ == dmUpDown || kind_ == dtkTime; }
  QDate LatestDate() const { return max_date_; }
  void RevealOnEntry();

  // As if the operator had pressed it.
  void SendKey(Qt::Key key);

  // After the operator's change, and after the calendar has closed.
  virtual void DateTimeChanged(const QDateTime& before);
  virtual void CloseUp();

  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
  bool event(QEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  template <typename Property>
  void Set(Property& property, const Property& value) {
    property = value;
    ApplyProperties();
  }

  void ApplyProperties();
  void PlaceText();
  bool IsEditable() const { return !show_blank_ && (checked_ || !show_checkbox_); }

  // Runs something that the operator does, and reports a change of the value once.
  void Operate(const std::function<void()>& action);
  void SelectField(int index);
  void SelectFieldAt(QPoint point);
  void TypeCharacter(char character);
  void ToggleCheck();
  void DropDown();
  void ChooseDay(QDate day);
  void Spin();
  void SetButtonState(ButtonState state);

  TDateTimeKind kind_ = dtkDate;
  TDTDateMode date_mode_ = dmComboBox;
  TBorderStyle border_style_ = bsSingle;
  std::string format_;
  std::string format_blank_ = "   ";
  QDate min_date_;
  QDate max_date_;
  bool show_checkbox_ = false;
  bool checked_ = true;
  bool ctl3d_ = true;
  bool show_blank_ = false;

  QString typed_digits_;       // in the current field
  bool date_changed_ = false;  // since the calendar last closed
  ButtonState button_state_;
  QTimer repeat_timer_;
  CalendarPopup* calendar_;  // a child
};

}  // namespace reentrust
