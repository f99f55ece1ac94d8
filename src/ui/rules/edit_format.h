// What an edit's text means, and whether it is a value of the edit's kind and range.
#pragma once

#include <array>
#include <cstdint>

#include "platform/clock.h"
#include "ui/rules/number_text.h"
#include "ui/rules/text_rules.h"

namespace reentrust {

// The first four are the number kinds.
enum TQvEditKind { heCurrency, heExpandCurrency, heInteger, heNumeric, heString, heDate, heTime };

inline constexpr std::array<std::string_view, 7> EditKindNames = {"金额",   "扩展金额", "整数", "实数",
                                                                  "字符串", "日期",     "时间"};

struct Bound {
  Real value = 0;
  bool allowed = true;  // whether the value itself is in range
};

struct EditFormat {
  TQvEditKind kind = heString;
  Bound min = {0};
  Bound max = {1'000'000'000};
  int numeric_prec = 0;
  bool comma_used = false;

  bool IsNumber() const { return kind <= heNumeric; }
  bool IsWhole() const { return kind == heInteger || kind == heDate || kind == heTime; }

  // The most fraction digits that a value may have.
  int Decimals() const;

  // Brought to the kind's precision.
  Real Rounded(Real x) const;

  // The value of a text, which may hold commas; nothing when it is no number.
  std::optional<Real> Read(std::string_view text) const;

  // The text of a value, and a text with its thousands separators where they are in use.
  std::string Write(Real x) const;
  std::string Display(std::string_view text) const;

  // Checks a text that is not blank. `unit` follows a bound in the complaint.
  Complaint Check(std::string_view text, std::string_view unit) const;
};

// A number read as yyyymmdd, and as hhmmss. They throw std::out_of_range for one that is no date, or no time.
platform::DateTime IntToDateValue(std::int64_t number);
platform::DateTime IntToTimeValue(std::int64_t number);

}  // namespace reentrust
