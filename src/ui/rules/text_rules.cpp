#include "ui/rules/text_rules.h"

#include "platform/process.h"
#include "support/text.h"

namespace reentrust {
namespace {

constexpr std::string_view SqlWords[] = {"'"};

}  // namespace

bool SwitchIsOn(const char* name) { return platform::EnvironmentValue(name) == "1"; }

std::string GetField(std::string_view line, int index, char delimiter) {
  const std::vector<std::string_view> fields = Split(line, delimiter);
  return index >= 0 && index < std::ssize(fields) ? std::string(fields[index]) : std::string();
}

Complaint CheckSqlWord(std::string_view text) {
  for (const std::string_view word : SqlWords) {
    if (Contains(ToLower(text), word)) return StrCat("不能含有SQL关键字: [", ToUpper(word), "]");
  }
  return std::nullopt;
}

Complaint CheckQuote(std::string_view text) {
  if (Contains(text, "'")) return "不允许输入英文单引号";
  return std::nullopt;
}

Complaint CheckFirstChar(std::string_view text) {
  if (Trim(text).find_first_of("+-=@") == 0) return "不允许首位输入+、-、@、=";
  return std::nullopt;
}

}  // namespace reentrust
