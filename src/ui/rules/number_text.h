// Numbers as the operator types and reads them.
#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace reentrust {

using Real = long double;
static_assert(std::numeric_limits<Real>::digits >= 64, "a Real holds every 64-bit integer");

// Blanks around the number are allowed; commas are not.
std::optional<Real> ParseReal(std::string_view text);

// With exactly `decimals` fraction digits, a half rounded away from zero, and never in exponent form.
std::string FixedText(Real x, int decimals);

// FixedText without the zeros that end its fraction, and without a point that nothing follows.
std::string ShortFixedText(Real x, int decimals);

// The number of characters after the first point.
int FractionLength(std::string_view text);

std::string RemoveComma(std::string_view text);
std::string AddThousandSep(std::string_view digits);

// These group the digits. Money has two decimals, or three with `expand`. FormatMoney and FormatInteger keep the sign
// of a value that shows as zero.
std::string FormatMoney(bool expand, Real x);
std::string FormatMoneyText(bool expand, Real x);
std::string FormatNumber(int max_decimals, Real x);
std::string FormatInteger(Real x);

// An amount in capital numerals: "零" for a text that is no number, and grouped digits for one too large.
std::string NumToChineseCapital(std::string_view text);

// Tolerant comparisons. The tolerance depends on `a` (in FloatLess on `b`), so they are not symmetric.
bool FloatEqual(Real a, Real b);
bool FloatGreater(Real a, Real b);
inline bool FloatLess(Real a, Real b) { return FloatGreater(b, a); }
inline bool FloatGreaterEqual(Real a, Real b) { return FloatGreater(a, b) || FloatEqual(a, b); }
inline bool FloatLessEqual(Real a, Real b) { return FloatLess(a, b) || FloatEqual(a, b); }

}  // namespace reentrust
