/*
 * Fits the date picker into the pack's entry protocol. Entry first validates the earlier controls,
 * then reveals a blank display, and only then raises OnEnter. Accepted values are saved and
 * restored as ISO text.
 */
#include "ui/qt/date_time_picker.h"

#include <stdexcept>

#include "support/date_text.h"
#include "ui/qt/picker_fields.h"

namespace reentrust {

TQvDateTimePicker::TQvDateTimePicker(QWidget* parent) : PackWidget(parent) { SaveValue(); }

void TQvDateTimePicker::SetMaxDate(QDate date) {
  if (date < MinDate()) {
    const QString minimum = MinDate().toString(ToQt(CurrentDateFormats().short_date));
    throw std::range_error("Date is less than minimum of " + ToGbk(minimum));
  }
  SetRange(MinDate(), date);
}

void TQvDateTimePicker::DoEnter() {
  if (!ValidateEarlierControls(*this, false, false)) return;
  RevealOnEntry();
  if (OnEnter) OnEnter();
}

void TQvDateTimePicker::KeyPress(std::string& character) {
  ValueControl::KeyPress(character);
  AdvanceOnEnter(character);
}

// Beside a check box, the field that has changed gets the focus.
void TQvDateTimePicker::DateTimeChanged(const QDateTime& before) {
  PackWidget::DateTimeChanged(before);
  const Section field = FirstChangedField(before, dateTime());
  // While the calendar is open the focus stays where it is; CloseUp takes it back afterwards.
  if (!ShowCheckbox() || DroppedDown() || field == NoSection) return;
  TakeFocus();
  if (field != currentSection()) setSelectedSection(field);
}

void TQvDateTimePicker::CloseUp() {
  PackWidget::CloseUp();
  TakeFocus();
  // Right selects the next field, and from the last field goes round to the first.
  SendKey(Qt::Key_Right);
}

// A blank display stays until the entry has succeeded.
void TQvDateTimePicker::focusInEvent(QFocusEvent* event) { QDateTimeEdit::focusInEvent(event); }

// Milliseconds are kept so that 08:30:15.250 does not come back as 08:30:15.
std::string TQvDateTimePicker::Value() const { return ToGbk(dateTime().toString(Qt::ISODateWithMs)); }

void TQvDateTimePicker::RestoreValue(const std::string& value) {
  setDateTime(QDateTime::fromString(ToQt(value), Qt::ISODateWithMs));
}

}  // namespace reentrust
