#include "platform/gbk.h"

#include <algorithm>

namespace reentrust::platform {
namespace {

std::string ShiftLetters(std::string_view text, char from, char to) {
  std::string result(text);
  for (std::size_t i = 0; i < text.size(); i += CharSize(text, i)) {
    if (text[i] >= from && text[i] <= from + ('z' - 'a')) result[i] = static_cast<char>(text[i] - from + to);
  }
  return result;
}

}  // namespace

std::filesystem::path GbkToPath(std::string_view gbk) {
  const std::string utf8 = GbkToUtf8(gbk);
  return std::u8string(utf8.begin(), utf8.end());
}

std::string PathToGbk(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return Utf8ToGbk(std::string(utf8.begin(), utf8.end()));
}

bool IsAscii(std::string_view text) {
  return std::ranges::all_of(text, [](unsigned char byte) { return byte < 0x80; });
}

std::string ToUpper(std::string_view text) { return ShiftLetters(text, 'a', 'A'); }

std::string ToLower(std::string_view text) { return ShiftLetters(text, 'A', 'a'); }

}  // namespace reentrust::platform
