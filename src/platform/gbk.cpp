#include "platform/gbk.h"

#include <algorithm>

#include "platform/gbk_conversion.h"

namespace reentrust::platform {
namespace {

// The one character of GBK that has another code in GB18030.
constexpr std::string_view kGbkEuro = "\x80";
constexpr std::string_view kEuro = "\xA2\xE3";

bool IsDigit(char byte) { return byte >= '0' && byte <= '9'; }

bool IsFourByteForm(std::string_view text, std::size_t position) {
  return position + 3 < text.size() && IsLeadByte(text[position]) && IsDigit(text[position + 1]) &&
         IsLeadByte(text[position + 2]) && IsDigit(text[position + 3]);
}

// The size of the UTF-8 character that a byte starts, or 0 for a byte that starts none.
std::size_t Utf8Size(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xC2) return 0;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return lead < 0xF5 ? 4 : 0;
}

// Strictly: no overlong form, no surrogate, nothing past U+10FFFF.
bool IsUtf8(std::string_view text) {
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  for (std::size_t i = 0, size = 0; i < text.size(); i += size) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size = Utf8Size(lead);
    if (size == 0 || i + size > text.size()) return false;
    char32_t code = size == 1 ? lead : lead & (0x7F >> size);
    for (std::size_t k = 1; k < size; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = code << 6 | (next & 0x3F);
    }
    if (code < kSmallest[size] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return false;
  }
  return true;
}

// Messages in GBK; otherwise the system's own codes.
class GbkErrorCategory final : public std::error_category {
 public:
  const char* name() const noexcept override { return NativeErrorCategory().name(); }
  std::string message(int value) const override { return NativeErrorMessage(value); }
  std::error_condition default_error_condition(int value) const noexcept override {
    return NativeErrorCategory().default_error_condition(value);
  }
};

// Never destroyed: a thread may still report an error while the process ends.
const GbkErrorCategory& GbkErrors() {
  static const GbkErrorCategory* const category = new GbkErrorCategory();
  return *category;
}

std::string ShiftLetters(std::string_view text, char from, char to) {
  std::string result(text);
  for (std::size_t i = 0; i < text.size(); i += CharSize(text, i)) {
    if (text[i] >= from && text[i] <= from + ('z' - 'a')) result[i] = static_cast<char>(text[i] - from + to);
  }
  return result;
}

}  // namespace

std::string Gb18030ToGbk(std::string text) {
  for (std::size_t i = 0; i + 1 < text.size(); i += CharSize(text, i)) {
    if (IsFourByteForm(text, i)) {
      text.replace(i, 4, "?");
    } else if (text.compare(i, kEuro.size(), kEuro) == 0) {
      text.replace(i, kEuro.size(), kGbkEuro);
    }
  }
  return text;
}

std::string GbkToGb18030(std::string text) {
  for (std::size_t i = 0; i < text.size(); i += CharSize(text, i)) {
    if (text[i] == kGbkEuro[0]) text.replace(i, kGbkEuro.size(), kEuro);
  }
  return text;
}

std::string ForeignToGbk(std::string_view text) {
  if (IsAscii(text)) return std::string(text);
  if (IsUtf8(text)) return Utf8ToGbk(text);
  return Utf8ToGbk(GbkToUtf8(Gb18030ToGbk(std::string(text))));  // GBK again, with a '?' for each broken character
}

std::string ErrorText(const std::exception& error) {
  const auto* system = dynamic_cast<const std::system_error*>(&error);
  if (!system || system->code().category() == GbkErrors()) return error.what();
  // The standard library puts the message after the caller's words, which are the module's own.
  const std::string_view what = error.what();
  const std::string message = system->code().message();
  if (!what.ends_with(message)) return LocaleToGbk(what);  // as a filesystem_error: the library's words, the paths
  return std::string(what.substr(0, what.size() - message.size())) + LocaleToGbk(message);
}

std::error_code SystemError(int value) { return {value, GbkErrors()}; }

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
