/*
 * Turns an edit's text into a value, judges it and writes it back, with the edit kind choosing the
 * rule at each step. Check parses through Read, then tests in turn that a date or time exists,
 * that the value lies in range and that it has few enough fraction digits, and returns the first
 * complaint it meets. Dates and times are held as plain whole numbers; the digit readers give them
 * meaning, both for Check and for the two throwing converters.
 */
#include "ui/rules/edit_format.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "support/date_text.h"
#include "support/text.h"

namespace reentrust {
namespace {

// Reads the whole number, filled with zeros to the length of the pattern.
std::optional<DateTime> ReadDigits(std::string_view pattern, std::int64_t number) {
  std::string digits = StrCat(number);
  // Restores the leading zeros that a number loses: 93005 read as HHmmss becomes "093005". The min
  // keeps the unsigned subtraction from wrapping when the number is longer than the pattern.
  digits.insert(0, pattern.size() - std::min(pattern.size(), digits.size()), '0');
  return ParseDateTime(pattern, digits);
}

std::optional<DateTime> ReadDate(std::int64_t number) {
  return number < 1'00'00 ? std::nullopt : ReadDigits("yyyyMMdd", number);  // there is no year 0
}

std::optional<DateTime> ReadTime(std::int64_t number) { return ReadDigits("HHmmss", number); }

bool IsOfKind(TQvEditKind kind, Real value) {
  if (kind == heDate) return ReadDate(static_cast<std::int64_t>(value)).has_value();
  if (kind == heTime) return ReadTime(static_cast<std::int64_t>(value)).has_value();
  return true;
}

std::string ConversionComplaint(TQvEditKind kind) {
  const std::string_view name = EditKindNames[kind];
  return kind == heInteger ? StrCat("应为", name, "或", name, "已超出范围！") : StrCat("应为", name, "！");
}

std::string DecimalsComplaint(const EditFormat& format) {
  if (format.kind == heCurrency) return "只能精确到分！";
  if (format.kind == heExpandCurrency) return "只能精确到厘！";
  return StrCat("只能精确到小数点后", format.numeric_prec, "位！");
}

}  // namespace

int EditFormat::Decimals() const { return kind == heCurrency ? 2 : kind == heExpandCurrency ? 3 : numeric_prec; }

Real EditFormat::Rounded(Real x) const {
  // Halves of the whole kinds follow the current rounding mode, by default to even, so 2.5 gives
  // 2. The others round by way of decimal text, and x itself comes back if that text cannot be
  // read.
  return IsWhole() ? std::nearbyint(x) : ParseReal(FixedText(x, Decimals())).value_or(x);
}

std::optional<Real> EditFormat::Read(std::string_view text) const {
  if (IsWhole()) return ParseInt64(RemoveComma(text));
  return ParseReal(RemoveComma(text));
}

std::string EditFormat::Write(Real x) const {
  if (kind == heString) return StrCat(static_cast<double>(x));
  return kind == heInteger ? FixedText(Rounded(x), 0) : ShortFixedText(x, std::max(Decimals(), 1));
}

std::string EditFormat::Display(std::string_view text) const {
  if (!comma_used || !IsNumber()) return std::string(text);
  // Text that is no number is formatted as 0.
  const Real x = Read(text).value_or(0);
  if (kind == heInteger) return FormatInteger(x);
  return kind == heNumeric ? FormatNumber(numeric_prec, x) : FormatMoney(kind == heExpandCurrency, x);
}

Complaint EditFormat::Check(std::string_view text, std::string_view unit) const {
  if (kind == heString) return std::nullopt;
  const std::optional<Real> value = Read(text);
  if (!value || !IsOfKind(kind, *value)) return ConversionComplaint(kind);

  const auto beyond = [&](std::string_view words, Bound bound) {
    const int decimals = kind == heExpandCurrency ? 2 : Decimals();
    // The words for "or equal to" go in only when the bound itself is excluded.
    return StrCat(words, bound.allowed ? "" : "等于", FixedText(bound.value, decimals), unit, "！");
  };
  if (kind == heNumeric) {
    if (*value > max.value || (*value == max.value && !max.allowed)) return beyond("不能大于", max);
    if (*value < min.value || (*value == min.value && !min.allowed)) return beyond("不能小于", min);
  } else {
    // Between whole numbers the tolerance makes no difference.
    const auto is_at = [&](Bound bound) { return bound.allowed && FloatEqual(*value, bound.value); };
    // An allowed bound is accepted here within the tolerance, so the comparisons below can treat
    // reaching a bound as being beyond it.
    if (is_at(max) || is_at(min)) return std::nullopt;
    if (FloatGreaterEqual(*value, max.value)) return beyond("不能大于", max);
    if (FloatLessEqual(*value, min.value)) return beyond("不能小于", min);
  }
  // Works on the text, as the parsed value no longer tells how many digits were typed. A negative
  // numeric_prec counts as 0.
  if (FractionLength(text) > std::max(Decimals(), 0)) return DecimalsComplaint(*this);
  return std::nullopt;
}

DateTime IntToDateValue(std::int64_t number) {
  if (const std::optional<DateTime> date = ReadDate(number)) return *date;
  throw std::out_of_range(StrCat(number, " is not a date"));
}

DateTime IntToTimeValue(std::int64_t number) {
  if (const std::optional<DateTime> time = ReadTime(number)) return *time;
  throw std::out_of_range(StrCat(number, " is not a time"));
}

}  // namespace reentrust
