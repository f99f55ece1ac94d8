#include "database/oracle_dialect.h"

#include <algorithm>
#include <span>

#include "database/error.h"
#include "database/sql_tokens.h"

namespace reentrust::db {
namespace {

using Tokens = std::span<const Token>;

std::string Text(Tokens tokens) {
  std::string text;
  for (const Token& token : tokens) text.append(token.space).append(token.text);
  return text;
}

// Whether the tokens begin with these words; an empty word stands for any token.
bool StartsWith(Tokens tokens, std::initializer_list<std::string_view> words) {
  return tokens.size() >= words.size() &&
         std::equal(words.begin(), words.end(), tokens.begin(),
                    [](std::string_view word, const Token& token) { return word.empty() || token.Is(word); });
}

bool EndsWith(Tokens tokens, std::initializer_list<std::string_view> words) {
  return tokens.size() >= words.size() && StartsWith(tokens.last(words.size()), words);
}

// The position of the first `word` outside brackets, or the number of tokens.
std::size_t FindOutsideBrackets(Tokens tokens, std::string_view word) {
  int depth = 0;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (depth == 0 && tokens[i].Is(word)) return i;
    depth += tokens[i].Is("(") - tokens[i].Is(")");
  }
  return tokens.size();
}

std::vector<Tokens> SplitAt(Tokens tokens, std::string_view separator) {
  std::vector<Tokens> pieces;
  while (!tokens.empty()) {
    const std::size_t size = FindOutsideBrackets(tokens, separator);
    if (size > 0) pieces.push_back(tokens.first(size));
    tokens = tokens.subspan(std::min(size + 1, tokens.size()));
  }
  return pieces;
}

void AppendWith(std::string& list, std::string_view separator, std::string_view item) {
  list.append(list.empty() ? "" : separator).append(item);
}

bool IsJoinMark(const Token& token) { return token.Is("(+)"); }

struct FromItem {
  Tokens table;      // its last token is the name that columns use
  std::string join;  // the conditions that make it optional
};

// Moves a condition such as "a.x = b.y(+)" to the table whose column bears the mark.
void MoveToJoin(Tokens condition, std::vector<FromItem>& from) {
  const Tokens before_mark(condition.begin(), std::ranges::find_if(condition, IsJoinMark));
  const auto item = std::ranges::find_if(from, [&](const FromItem& candidate) {
    return EndsWith(before_mark, {candidate.table.back().text, ".", ""});
  });
  if (item == from.end()) throw Error("(+) must follow a column that names its table:" + Text(condition));
  std::vector<Token> unmarked(condition.begin(), condition.end());
  std::erase_if(unmarked, IsJoinMark);
  AppendWith(item->join, " and ", Text(unmarked));
}

std::string RewriteOuterJoins(Tokens select) {
  const std::size_t from_at = FindOutsideBrackets(select, "from");
  const std::size_t where_at = FindOutsideBrackets(select, "where");
  const std::size_t order_at = FindOutsideBrackets(select, "order");
  if (from_at >= where_at || where_at >= order_at) throw Error("(+) may only stand in the conditions of a select");

  std::vector<FromItem> from;
  for (const Tokens table : SplitAt(select.first(where_at).subspan(from_at + 1), ",")) from.push_back({table});
  std::string conditions = "1 = 1";
  for (const Tokens condition : SplitAt(select.first(order_at).subspan(where_at + 1), "and")) {
    if (std::ranges::any_of(condition, IsJoinMark)) {
      MoveToJoin(condition, from);
    } else {
      AppendWith(conditions, " and ", Text(condition));
    }
  }

  // Not "cross join", which would forbid SQLite to choose the order of the tables.
  std::string required;
  std::string optional;
  for (const auto& [table, join] : from) {
    if (join.empty()) {
      required += required.empty() ? Text(table) : " join " + Text(table) + " on 1 = 1";
    } else {
      optional += " left join " + Text(table) + " on " + join;
    }
  }
  return Text(select.first(from_at)) + " from " + required + optional + " where " + conditions +
         Text(select.subspan(order_at));
}

// "update T a set a.x = ..." becomes "update T as a set x = ...".
std::string RewriteAliasedUpdate(Tokens update) {
  const std::string_view alias = update[2].text;
  const std::size_t where_at = FindOutsideBrackets(update, "where");
  std::string assignments;
  for (const Tokens assignment : SplitAt(update.first(where_at).subspan(4), ",")) {
    AppendWith(assignments, ", ", Text(assignment.subspan(StartsWith(assignment, {alias, "."}) ? 2 : 0)));
  }
  return Text(update.first(2)) + " as " + std::string(alias) + " set " + assignments + Text(update.subspan(where_at));
}

std::string RewriteStatement(Tokens tokens) {
  if (StartsWith(tokens, {"select", "*", "from", "("}) && EndsWith(tokens, {")", "where", "rownum", "<", "=", ""})) {
    return RewriteStatement(tokens.first(tokens.size() - 6).subspan(4)) + " limit " + Text(tokens.last(1));
  }
  if (EndsWith(tokens, {"from", "dual"})) return Text(tokens.first(tokens.size() - 2));
  if (StartsWith(tokens, {"update", "", "", "set"})) return RewriteAliasedUpdate(tokens);
  if (std::ranges::any_of(tokens, IsJoinMark)) return RewriteOuterJoins(tokens);
  return Text(tokens);
}

void RenameFunctions(std::vector<Token>& tokens, Dialect dialect) {
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (!tokens[i + 1].Is("(")) continue;
    if (tokens[i].Is("nvl")) tokens[i].text = "coalesce";
    if (tokens[i].Is("instr") && dialect == Dialect::kPostgreSql) tokens[i].text = "strpos";
  }
}

}  // namespace

Translation Translate(std::string_view sql, Dialect dialect) {
  if (dialect == Dialect::kOracle) return {std::string(sql)};
  std::vector<Token> all = Tokenize(sql);
  RenameFunctions(all, dialect);
  const Tokens tokens(all);
  if (!StartsWith(tokens, {"begin"}) || !EndsWith(tokens, {"end", ";"})) return {RewriteStatement(tokens)};

  Translation block{.is_block = true};
  for (const Tokens statement : SplitAt(tokens.subspan(1, tokens.size() - 3), ";")) {
    AppendWith(block.sql, ";", RewriteStatement(statement));
  }
  return block;
}

}  // namespace reentrust::db
