#include "support/date_text.h"

#include <algorithm>
#include <chrono>

#include "support/text.h"

namespace reentrust {
namespace {

constinit DateFormats formats;

// A run of one letter, or one other character.
struct Element {
  std::string_view text;
  int DateTime::*field;
};

Element TakeElement(std::string_view& pattern) {
  constexpr std::string_view kLetters = "yMdHmsz";
  constexpr int DateTime::*kFields[] = {&DateTime::year,   &DateTime::month,  &DateTime::day,        &DateTime::hour,
                                        &DateTime::minute, &DateTime::second, &DateTime::millisecond};
  const std::size_t letter = kLetters.find(pattern[0]);
  const Element element = letter == kLetters.npos
                              ? Element{pattern.substr(0, platform::CharSize(pattern, 0)), nullptr}
                              : Element{pattern.substr(0, pattern.find_first_not_of(pattern[0])), kFields[letter]};
  pattern.remove_prefix(element.text.size());
  return element;
}

bool Exists(const DateTime& time) {
  const bool has_date = time.year != 0 || time.month != 0 || time.day != 0;
  const bool date_exists = (std::chrono::year(time.year) / time.month / time.day).ok();
  return (!has_date || date_exists) && time.hour < 24 && time.minute < 60 && time.second < 60;
}

}  // namespace

std::string FormatDateTime(std::string_view pattern, const DateTime& time) {
  std::string text;
  while (!pattern.empty()) {
    const Element element = TakeElement(pattern);
    const std::string piece = element.field ? StrCat(time.*element.field) : std::string(element.text);
    text.append(element.text.size() - std::min(element.text.size(), piece.size()), '0').append(piece);
  }
  return text;
}

std::optional<DateTime> ParseDateTime(std::string_view pattern, std::string_view text) {
  DateTime time;
  while (!pattern.empty()) {
    const Element element = TakeElement(pattern);
    std::string_view piece = text.substr(0, element.text.size());
    if (element.field) {
      piece = text.substr(0, std::min(text.find_first_not_of("0123456789"), std::max<std::size_t>(piece.size(), 2)));
      const std::optional<std::int32_t> number = ParseInt32(piece);
      if (!number) return std::nullopt;
      time.*element.field = *number;
    } else if (piece != element.text) {
      return std::nullopt;
    }
    text.remove_prefix(piece.size());
  }
  return text.empty() && Exists(time) ? std::optional(time) : std::nullopt;
}

const DateFormats& CurrentDateFormats() { return formats; }

void SetDateFormats() { formats = {'-', "yyyy-MM-dd", "yyyy-MM-dd", "HH:mm:ss"}; }

}  // namespace reentrust
