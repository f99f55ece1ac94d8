#include "ui/rules/number_text.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>
#include <utility>

#include "support/text.h"

namespace reentrust {
namespace {

constexpr std::string_view CapitalDigits[] = {"零", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"};
constexpr std::string_view CapitalUnits[] = {"万", "仟", "佰", "拾", "亿", "仟", "佰",
                                             "拾", "万", "仟", "佰", "拾", ""};
constexpr std::pair<std::string_view, std::string_view> CapitalReplacements[] = {
    {"零仟", "零"}, {"零佰", "零"}, {"零拾", "零"}, {"零零零", "零"},
    {"零零", "零"}, {"零亿", "亿"}, {"零万", "万"}, {"亿万", "亿"}};

Real Tolerance(Real a) { return a > 10 ? 1e-5L : 1e-9L; }

std::string Grouped(std::string_view number) {
  const std::size_t start = number.starts_with('-') ? 1 : 0;
  const std::size_t point = std::min(number.find('.'), number.size());
  return StrCat(number.substr(0, start), AddThousandSep(number.substr(start, point - start)), number.substr(point));
}

std::string CapitalInteger(std::string_view digits) {
  std::string text;
  auto unit = std::end(CapitalUnits) - digits.size();
  for (const char digit : digits) StrAppend(text, CapitalDigits[digit - '0'], *unit++);
  for (const auto& [from, to] : CapitalReplacements) {
    for (std::size_t at = 0; (at = Find(text, from, at)) != text.npos; at += to.size())
      text.replace(at, from.size(), to);
  }
  while (text.ends_with(CapitalDigits[0])) text.resize(text.size() - CapitalDigits[0].size());
  return text;
}

}  // namespace

// Streams, since not every standard library has from_chars and to_chars at this precision.
std::optional<Real> ParseReal(std::string_view text) {
  std::istringstream in{std::string(Trim(text))};
  in.imbue(std::locale::classic());
  Real x = 0;
  return in >> x && in.eof() && std::isfinite(x) ? std::optional(x) : std::nullopt;
}

std::string FixedText(Real x, int decimals) {
  // A decimal half may be stored just below itself; one step outwards makes it round up.
  const Real size = x == std::trunc(x) ? std::abs(x) : std::nextafter(std::abs(x), HUGE_VALL);
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << std::fixed << std::setprecision(std::max(decimals, 0)) << size;
  const std::string text = out.str();
  return x < 0 && text.find_first_not_of("0.") != text.npos ? '-' + text : text;
}

std::string ShortFixedText(Real x, int decimals) {
  std::string text = FixedText(x, decimals);
  if (decimals > 0) text.resize(text.find_last_not_of('0') + 1);
  if (text.ends_with('.')) text.pop_back();
  return text;
}

int FractionLength(std::string_view text) {
  const std::size_t point = text.find('.');
  return point == text.npos ? 0 : static_cast<int>(text.size() - point - 1);
}

std::string RemoveComma(std::string_view text) {
  std::string result(text);
  std::erase(result, ',');
  return result;
}

std::string AddThousandSep(std::string_view digits) {
  std::string text(digits);
  for (std::size_t left = digits.size(); left > 3;) text.insert(left -= 3, 1, ',');
  return text;
}

std::string FormatMoney(bool expand, Real x) { return (x < 0 ? "-" : "") + FormatMoneyText(expand, std::abs(x)); }

std::string FormatMoneyText(bool expand, Real x) { return Grouped(FixedText(x, expand ? 3 : 2)); }

std::string FormatNumber(int max_decimals, Real x) { return Grouped(ShortFixedText(x, max_decimals)); }

std::string FormatInteger(Real x) { return (x < 0 ? "-" : "") + AddThousandSep(FixedText(std::trunc(std::abs(x)), 0)); }

std::string NumToChineseCapital(std::string_view text) {
  const Real x = ParseReal(text).value_or(0);
  if (std::abs(x) > 9.9999e12L) return FormatMoneyText(false, std::abs(x));
  if (std::abs(x) < 1e-6L) return std::string(CapitalDigits[0]);

  // The fraction is read as it was typed, with its zeros; an exponent is worked in first.
  const std::string plain = text.find_first_of("eE") == text.npos ? std::string(Trim(text)) : ShortFixedText(x, 6);
  const std::vector<std::string_view> parts = Split(plain, '.');
  std::string capital = CapitalInteger(StrCat(std::abs(ParseInt64(parts[0]).value_or(0))));
  if (FractionLength(plain) > 0) {
    capital += capital.empty() ? "零点" : "点";
    for (const char digit : parts[1]) capital += CapitalDigits[digit - '0'];
  }
  return x < 0 ? "负" + capital : capital;
}

bool FloatEqual(Real a, Real b) { return std::abs(a - b) < Tolerance(a); }

bool FloatGreater(Real a, Real b) { return a - b > Tolerance(a); }

}  // namespace reentrust
