#include "database/sql_tokens.h"

#include <algorithm>

#include "platform/gbk.h"

namespace reentrust::db {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsWordByte(char c) {
  return (Lower(c) >= 'a' && Lower(c) <= 'z') || (c >= '0' && c <= '9') || c == '_' || platform::IsLeadByte(c);
}

std::size_t SpaceSize(std::string_view sql) {
  std::size_t size = sql.find_first_not_of(" \t\r\n");
  while (size != sql.npos && sql.substr(size).starts_with("--")) {
    size = sql.find_first_not_of(" \t\r\n", sql.find('\n', size));
  }
  return std::min(size, sql.size());
}

// A quote is never the second byte of a character, so a literal may be searched byte by byte.
std::size_t QuotedSize(std::string_view sql) {
  std::size_t size = 0;
  while (size < sql.size() && sql[size] == sql[0]) size = std::min(sql.find(sql[0], size + 1), sql.size() - 1) + 1;
  return size;
}

std::size_t TokenSize(std::string_view sql) {
  if (sql[0] == '\'' || sql[0] == '"') return QuotedSize(sql);
  if (sql.starts_with("(+)")) return 3;
  std::size_t size = 0;
  while (size < sql.size() && IsWordByte(sql[size])) size += platform::CharSize(sql, size);
  return std::max<std::size_t>(size, 1);
}

std::string_view Take(std::string_view& sql, std::size_t size) {
  const std::string_view taken = sql.substr(0, size);
  sql.remove_prefix(size);
  return taken;
}

}  // namespace

bool Token::Is(std::string_view other) const { return std::ranges::equal(text, other, {}, Lower, Lower); }

std::vector<Token> Tokenize(std::string_view sql) {
  std::vector<Token> tokens;
  while (true) {
    const std::string_view space = Take(sql, SpaceSize(sql));
    if (sql.empty()) return tokens;
    tokens.push_back({space, Take(sql, TokenSize(sql))});
  }
}

}  // namespace reentrust::db
