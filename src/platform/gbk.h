// Every std::string in the module holds GBK. These convert at the edges and step by character; any thread may call.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
static_assert(sizeof("撤") == 3, "literals must be compiled to GBK: see cmake/settings.cmake");
#endif

namespace reentrust::platform {

// A character that cannot be converted becomes '?'.
std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);

// GB18030 is GBK with a code for every other character, so a server that speaks it never fails to convert a result.
// Its four-byte characters become '?'.
std::string Gb18030ToGbk(std::string text);
std::string GbkToGb18030(std::string text);

// A text from outside whose encoding cannot be known, as a database driver's message that joins the server's words, in
// the session's encoding, to its own, in the locale's. Text that is valid UTF-8 is taken as UTF-8, since GBK text
// hardly ever is, while UTF-8 text often passes for GBK. Any other is read as GB18030, and each character that GBK
// lacks or that is broken becomes '?'. So the result is always GBK.
std::string ForeignToGbk(std::string_view text);

// A text that the system or the C library made, as strerror does: once the host has called setlocale, it is in the
// locale's language and encoding (on Windows, its code page).
std::string LocaleToGbk(std::string_view text);

// The text of an error in GBK. The message of a std::system_error from the standard library is the system's.
std::string ErrorText(const std::exception& error);

// The system's error codes (errno, and on Windows GetLastError) with their messages in GBK. They compare with the
// std::errc conditions as the system's own do. The platform reports its errors so.
std::error_code SystemError(int value);

std::filesystem::path GbkToPath(std::string_view gbk);
std::string PathToGbk(const std::filesystem::path& path);

bool IsAscii(std::string_view text);

constexpr bool IsLeadByte(char byte) { return static_cast<unsigned char>(byte) > 0x80; }

// The size of the character that starts at `position`: 2, or 1 for ASCII and for a lead byte that nothing completes.
constexpr std::size_t CharSize(std::string_view text, std::size_t position) {
  const bool pair = IsLeadByte(text[position]) && position + 1 < text.size() &&
                    static_cast<unsigned char>(text[position + 1]) >= 0x40;
  return pair ? 2 : 1;
}

// These change ASCII letters only, and never the second byte of a character.
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);

}  // namespace reentrust::platform
