/*
 * Converts between the two encodings by walking whole characters, so that a second byte is never
 * taken for a character.
 */
#include "database/gb18030.h"

#include "platform/gbk.h"

namespace reentrust::db {
namespace {

// The one character of GBK that has another code in GB18030.
constexpr std::string_view kGbkEuro = "\x80";
constexpr std::string_view kEuro = "\xA2\xE3";

}  // namespace

std::string Gb18030ToGbk(std::string text) {
  for (std::size_t i = 0; i + 1 < text.size(); i += platform::CharSize(text, i)) {
    if (!platform::IsLeadByte(text[i])) continue;
    // A digit as second byte marks a four-byte code, since second bytes in GBK start at 0x40.
    if (text[i + 1] >= '0' && text[i + 1] <= '9') {
      text.replace(i, 4, "?");
    } else if (text.compare(i, kEuro.size(), kEuro) == 0) {
      text.replace(i, kEuro.size(), kGbkEuro);
    }
  }
  return text;
}

std::string GbkToGb18030(std::string text) {
  for (std::size_t i = 0; i < text.size(); i += platform::CharSize(text, i)) {
    // The byte 0x80 may also end a two-byte character, which CharSize steps over.
    if (text[i] == kGbkEuro[0]) text.replace(i, kGbkEuro.size(), kEuro);
  }
  return text;
}

}  // namespace reentrust::db
