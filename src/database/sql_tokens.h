#pragma once

#include <string_view>
#include <vector>

namespace reentrust::db {

// A word, a number, a whole quoted literal, the outer-join mark "(+)" or one other character.
struct Token {
  std::string_view space;  // the blanks and comments before it
  std::string_view text;

  // Compares with a keyword, a name or a sign, ignoring case.
  bool Is(std::string_view other) const;
};

// The tokens point into `sql`.
std::vector<Token> Tokenize(std::string_view sql);

}  // namespace reentrust::db
