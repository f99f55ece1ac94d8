#pragma once

#include "ui/qt/date_time_picker_ex.h"
#include "ui/qt/pack_widget.h"

namespace reentrust {

// The picker in the pack's protocol. It has no edit mode: entering it always validates all the controls before it, and
// Enter always moves on. Its first value counts as accepted.
class TQvDateTimePicker : public PackWidget<TDateTimePickerEx, ValueControl> {
 public:
  explicit TQvDateTimePicker(QWidget* parent = nullptr);

  // Null for no limit. A date before MinDate throws std::range_error and changes nothing.
  QDate MaxDate() const { return LatestDate(); }
  void SetMaxDate(QDate date);
  bool IsMaxDateStored() const { return !MaxDate().isNull(); }

  void DoEnter() override;
  void KeyPress(std::string& character) override;

 protected:
  void DateTimeChanged(const QDateTime& before) override;
  void CloseUp() override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void SetZEditMode(TQvEditMode) override {}
  std::string Value() const override;
  void RestoreValue(const std::string& value) override;
  void Reject() override { TakeFocus(); }
};

}  // namespace reentrust
