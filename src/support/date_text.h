// Dates and times as text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace reentrust {

using platform::DateTime;

// In a pattern, a run of y, M, d, H, m, s or z stands for the year, month, day, hour, minute, second or millisecond in
// at least that many digits. Every other character stands for itself.
std::string FormatDateTime(std::string_view pattern, const DateTime& time);

// Nothing when the text does not follow the pattern, or names a day or a time that does not exist.
std::optional<DateTime> ParseDateTime(std::string_view pattern, std::string_view text);

struct DateFormats {
  char date_separator = '/';
  std::string_view short_date = "yyyy/M/d";
  std::string_view long_date = "yyyy/M/d";
  std::string_view long_time = "H:mm:ss";
};

// The formats in force throughout the module.
const DateFormats& CurrentDateFormats();

// Puts the trading system's formats in force. Runs while the module loads, before any other thread reads them.
void SetDateFormats();

}  // namespace reentrust
