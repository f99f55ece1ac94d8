// Every std::string in the module holds GBK. These convert at the edges and step by character; any thread may call.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
static_assert(sizeof("撤") == 3, "literals must be compiled to GBK: see cmake/settings.cmake");
#endif

namespace reentrust::platform {

// A character that cannot be converted becomes '?'.
std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);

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
