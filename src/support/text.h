// GBK texts and the numbers in them. Searches step by character, and numbers use '.' whatever the locale.
#pragma once

#include <charconv>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gbk.h"

namespace reentrust {

using platform::ToLower;
using platform::ToUpper;

// A number with exactly `decimals` fraction digits; a half is rounded away from zero.
struct Fixed {
  double value;
  int decimals;
};

// The parts that StrCat takes. A type joins them with an overload of its own.
inline void AppendText(std::string& out, std::string_view text) { out += text; }
inline void AppendText(std::string& out, char character) { out += character; }
void AppendText(std::string& out, double value);  // at most 15 significant digits, no trailing zeros
void AppendText(std::string& out, Fixed number);

template <std::integral Integer>
void AppendText(std::string& out, Integer value) {
  char digits[24];
  out.append(digits, std::to_chars(digits, std::end(digits), value).ptr);
}

template <typename... Parts>
void StrAppend(std::string& out, const Parts&... parts) {
  (AppendText(out, parts), ...);
}

template <typename... Parts>
std::string StrCat(const Parts&... parts) {
  std::string out;
  StrAppend(out, parts...);
  return out;
}

// Without the blanks and control characters at both ends.
std::string_view Trim(std::string_view text);

inline bool IsBlank(std::string_view text) { return Trim(text).empty(); }

// The whole characters at the start of `text` that fit in `size` bytes.
std::string_view LeadingChars(std::string_view text, std::size_t size);

bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// The first place at or after `from`, itself the start of a character, where `part` stands in whole characters; or
// npos.
std::size_t Find(std::string_view text, std::string_view part, std::size_t from = 0);

inline bool Contains(std::string_view text, std::string_view part) { return Find(text, part) != text.npos; }

// Whether `value` between two commas occurs in `set`, which is written ",a,b,c,".
bool InSet(std::string_view value, std::string_view set);

// Always one piece more than there are separators.
std::vector<std::string_view> Split(std::string_view text, char separator);

// Leading blanks, a sign and the number; nothing for any other text, or for a number that does not fit.
std::optional<std::int32_t> ParseInt32(std::string_view text);
std::optional<std::int64_t> ParseInt64(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

// The integer part of x + 1e-8, which forgives a floating-point remainder. Throws std::range_error beyond 64 bits.
std::int64_t TruncEps(double x);

}  // namespace reentrust
