#include <iterator>

#include "platform/gbk.h"
#include "platform/gbk_conversion.h"
#include "platform/win32/system.h"
#include "platform/win32/wide.h"

namespace reentrust::platform {
namespace {

constexpr UINT kGbk = 936;

int Length(const auto& text) { return static_cast<int>(text.size()); }

std::wstring Widen(std::string_view text, UINT code_page, DWORD flags) {
  std::wstring wide(text.size(), L'\0');
  wide.resize(MultiByteToWideChar(code_page, flags, text.data(), Length(text), wide.data(), Length(wide)));
  return wide;
}

std::string Narrow(std::wstring_view wide, UINT code_page, DWORD flags) {
  std::string text(wide.size() * 3, '\0');
  text.resize(
      WideCharToMultiByte(code_page, flags, wide.data(), Length(wide), text.data(), Length(text), nullptr, nullptr));
  return text;
}

}  // namespace

// The system would let a stray lead byte swallow the character after it, so a damaged text goes piece by piece.
std::wstring GbkToWide(std::string_view gbk) {
  std::wstring wide = Widen(gbk, kGbk, MB_ERR_INVALID_CHARS);
  if (!wide.empty()) return wide;
  for (std::size_t i = 0; i < gbk.size(); i += CharSize(gbk, i)) {
    const std::wstring character = Widen(gbk.substr(i, CharSize(gbk, i)), kGbk, MB_ERR_INVALID_CHARS);
    wide += character.empty() ? L'?' : character[0];
  }
  return wide;
}

std::string WideToGbk(std::wstring_view wide) { return Narrow(wide, kGbk, WC_NO_BEST_FIT_CHARS); }

std::string WideToUtf8(std::wstring_view wide) { return Narrow(wide, CP_UTF8, 0); }

std::string GbkToUtf8(std::string_view gbk) { return WideToUtf8(GbkToWide(gbk)); }

std::string Utf8ToGbk(std::string_view utf8) { return WideToGbk(Widen(utf8, CP_UTF8, 0)); }

std::string LocaleToGbk(std::string_view text) { return WideToGbk(Widen(text, CP_ACP, 0)); }

const std::error_category& NativeErrorCategory() { return std::system_category(); }

// From the system in UTF-16, so that no code page comes between.
std::string NativeErrorMessage(int value) {
  wchar_t text[512];
  DWORD size = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                              static_cast<DWORD>(value), 0, text, std::size(text), nullptr);
  if (size == 0) return LocaleToGbk(std::system_category().message(value));
  while (size > 0 && (text[size - 1] == L'\r' || text[size - 1] == L'\n' || text[size - 1] == L' ')) --size;
  return WideToGbk({text, size});
}

}  // namespace reentrust::platform
