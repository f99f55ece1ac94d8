// Values on their way into a statement.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace reentrust::db {

using Value = std::variant<std::int32_t, double, std::string>;

// One for each '?' of a statement, in order.
using Parameters = std::vector<Value>;

// A text literal, with every single quote doubled.
std::string Quote(std::string_view text);

// A number without an exponent, in the fewest digits that give it back.
std::string PlainDecimal(double number);

// The statement with a literal in place of each '?', for where it has to travel as text.
std::string WithLiterals(std::string_view sql, const Parameters& parameters);

}  // namespace reentrust::db
