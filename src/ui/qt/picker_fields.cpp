#include "ui/qt/picker_fields.h"

#include <algorithm>
#include <array>

namespace reentrust {
namespace {

struct Field {
  QDateTimeEdit::Section section;
  int digits;
  int greatest;
};

constexpr std::array<Field, 7> kFields = {{
    {QDateTimeEdit::YearSection, 4, 9999},
    {QDateTimeEdit::MonthSection, 2, 12},
    {QDateTimeEdit::DaySection, 2, 31},
    {QDateTimeEdit::HourSection, 2, 23},
    {QDateTimeEdit::MinuteSection, 2, 59},
    {QDateTimeEdit::SecondSection, 2, 59},
    {QDateTimeEdit::MSecSection, 3, 999},
}};

using Numbers = std::array<int, kFields.size()>;

Numbers ToNumbers(const QDateTime& value) {
  const QDate date = value.date();
  const QTime time = value.time();
  return {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second(), time.msec()};
}

// A day beyond the end of the month becomes its last.
std::optional<QDateTime> FromNumbers(const Numbers& numbers) {
  const auto [year, month, day, hour, minute, second, millisecond] = numbers;
  const QDate date(year, month, std::min(day, QDate(year, month, 1).daysInMonth()));
  const QTime time(hour, minute, second, millisecond);
  const QDateTime value(date, time);
  return time.isValid() && value.isValid() ? std::optional(value) : std::nullopt;
}

}  // namespace

QDateTimeEdit::Section FirstChangedField(const QDateTime& before, const QDateTime& after) {
  const Numbers numbers = ToNumbers(before);
  const auto changed = std::ranges::mismatch(numbers, ToNumbers(after)).in1;
  return changed == numbers.end() ? QDateTimeEdit::NoSection : kFields[changed - numbers.begin()].section;
}

TypedField ReadTypedField(const QDateTimeEdit& picker, const QString& digits) {
  const auto field = std::ranges::find(kFields, picker.currentSection(), &Field::section);
  if (field == kFields.end()) return {};
  const std::size_t index = field - kFields.begin();
  Numbers numbers = ToNumbers(picker.dateTime());
  int number = digits.toInt();
  bool complete = digits.size() >= field->digits || number * 10 > field->greatest;

  if (field->section == QDateTimeEdit::YearSection) {
    const bool shows_century = picker.sectionText(field->section).size() > 2;
    if (!shows_century) number += numbers[index] / 100 * 100;
    complete = digits.size() == (shows_century ? 4 : 2);
    if (!complete) return {.complete = false};
  }

  numbers[index] = number;
  std::optional<QDateTime> value = FromNumbers(numbers);
  if (value) value = std::min(std::max(*value, picker.minimumDateTime()), picker.maximumDateTime());
  const bool as_typed = value && std::equal(numbers.begin(), numbers.begin() + index + 1, ToNumbers(*value).begin());
  return {as_typed ? value : std::nullopt, complete};
}

}  // namespace reentrust
