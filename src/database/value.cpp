#include "database/value.h"

#include <charconv>

#include "database/sql_tokens.h"

namespace reentrust::db {
namespace {

// In brackets when negative: after a minus sign it would begin a comment.
std::string Literal(double number) { return number < 0 ? "(" + PlainDecimal(number) + ")" : PlainDecimal(number); }

std::string Literal(const std::string& text) { return Quote(text); }

}  // namespace

std::string Quote(std::string_view text) {
  std::string literal = "'";
  for (const char byte : text) literal.append(byte == '\'' ? 2 : 1, byte);
  return literal + "'";
}

std::string PlainDecimal(double number) {
  char digits[400];
  return {digits, std::to_chars(digits, std::end(digits), number + 0.0, std::chars_format::fixed).ptr};
}

std::string WithLiterals(std::string_view sql, const Parameters& parameters) {
  std::string text;
  std::size_t next = 0;
  for (const Token& token : Tokenize(sql)) {
    text += token.space;
    if (token.Is("?")) {
      text += std::visit([](const auto& value) { return Literal(value); }, parameters.at(next++));
    } else {
      text += token.text;
    }
  }
  return text;
}

}  // namespace reentrust::db
