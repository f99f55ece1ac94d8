/*
 * Formats and parses numbers, and searches GBK text without splitting a character. The AppendText
 * overloads write numbers with std::to_chars and the Parse functions read them with
 * std::from_chars, so neither depends on the locale. The searches advance by platform::CharSize,
 * because the second byte of a character may equal an ASCII letter or separator.
 */
#include "support/text.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace reentrust {
namespace {

template <typename Number>
std::optional<Number> Parse(std::string_view text) {
  while (text.starts_with(' ')) text.remove_prefix(1);
  // std::from_chars takes a minus but no plus. "+5" gives 5, while "+-5" keeps its plus and is
  // refused.
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  Number value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // The whole text must be used up, so "12 " and "12a" give nothing.
  return error == std::errc() && stop == end ? std::optional(value) : std::nullopt;
}

// Adds one to the last digit of an unsigned decimal number.
void Increment(std::string& number) {
  for (auto digit = number.rbegin(); digit != number.rend(); ++digit) {
    if (*digit == '.') continue;
    if (++*digit <= '9') return;
    *digit = '0';
  }
  // Every digit was a 9: 9.99 has become 0.00 and now gives 10.00.
  number.insert(number.begin(), '1');
}

}  // namespace

void AppendText(std::string& out, double value) {
  char digits[32];
  // Adding 0.0 turns a negative zero into a plain one.
  out.append(digits, std::to_chars(digits, std::end(digits), value + 0.0, std::chars_format::general, 15).ptr);
}

// Rounds the decimal digits rather than the binary value: a price stored as 1.00005 is a half, and goes up.
void AppendText(std::string& out, Fixed number) {
  char digits[400];
  std::string text(digits,
                   std::to_chars(digits, std::end(digits), std::abs(number.value), std::chars_format::fixed).ptr);
  const std::size_t point = std::min(text.find('.'), text.size());
  // The index of the first digit dropped. 1.00005 to 4 decimals gives 6, where the 5 stands; the
  // text is cut to 1.0000 and raised to 1.0001.
  const std::size_t kept = point + 1 + static_cast<std::size_t>(std::max(number.decimals, 0));
  const bool round_up = kept < text.size() && text[kept] >= '5';
  if (point == text.size()) text += '.';
  text.resize(kept, '0');
  if (round_up) Increment(text);
  if (text.ends_with('.')) text.pop_back();
  // -0.004 to 2 decimals has become 0.00, which takes no minus.
  if (number.value < 0 && text.find_first_not_of("0.") != text.npos) out += '-';
  out += text;
}

std::string_view Trim(std::string_view text) {
  // Unsigned, or the bytes of GBK characters from 0x80 up could count as negative and be trimmed.
  const auto is_blank = [](unsigned char byte) { return byte <= ' '; };
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view LeadingChars(std::string_view text, std::size_t size) {
  std::size_t end = 0;
  while (end < text.size() && end + platform::CharSize(text, end) <= size) end += platform::CharSize(text, end);
  return text.substr(0, end);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ToLower(a) == ToLower(b);
}

std::size_t Find(std::string_view text, std::string_view part, std::size_t from) {
  std::size_t start = from;
  while ((from = text.find(part, start)) != text.npos) {
    while (start < from) start += platform::CharSize(text, start);
    // The match began inside a character; search again from the next one.
    if (start > from) continue;
    std::size_t end = start;
    while (end < start + part.size()) end += platform::CharSize(text, end);
    if (end == start + part.size()) return start;
    start += platform::CharSize(text, start);
  }
  return text.npos;
}

// The commas keep 1 from being found in ",12,".
bool InSet(std::string_view value, std::string_view set) { return Contains(set, StrCat(',', value, ',')); }

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); i += platform::CharSize(text, i)) {
    if (text[i] != separator) continue;
    pieces.push_back(text.substr(start, i - start));
    start = i + 1;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

std::optional<std::int32_t> ParseInt32(std::string_view text) { return Parse<std::int32_t>(text); }

std::optional<std::int64_t> ParseInt64(std::string_view text) { return Parse<std::int64_t>(text); }

std::optional<double> ParseDouble(std::string_view text) {
  const std::optional<double> value = Parse<double>(text);
  // std::from_chars also reads inf and nan, which are no numbers here.
  return value && std::isfinite(*value) ? value : std::nullopt;
}

std::int64_t TruncEps(double x) {
  // 0.29 * 100 is stored as 28.999999999999996 and gives 29.
  const long double value = static_cast<long double>(x) + 1e-8L;
  // Negated so that a NaN throws too.
  if (!(std::abs(value) < 0x1p63L)) throw std::range_error(StrCat(x, " does not fit a 64-bit integer"));
  return static_cast<std::int64_t>(value);
}

}  // namespace reentrust
