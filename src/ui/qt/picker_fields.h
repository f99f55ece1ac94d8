// The fields of a date-time picker: its year, month, day and so on.
#pragma once

#include <QDateTimeEdit>
#include <optional>

namespace reentrust {

// The largest field in which the two differ, or NoSection.
QDateTimeEdit::Section FirstChangedField(const QDateTime& before, const QDateTime& after);

struct TypedField {
  std::optional<QDateTime> value;  // nothing while the digits make none within the picker's range
  bool complete = true;            // no further digit fits
};

// What `digits` in its current field make of the picker's value. The smaller fields give way to the length of the month
// and to the range.
TypedField ReadTypedField(const QDateTimeEdit& picker, const QString& digits);

}  // namespace reentrust
