#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <system_error>

#include "platform/gbk.h"
#include "platform/gbk_conversion.h"

namespace reentrust::platform {
namespace {

std::size_t GbkCharSize(std::string_view text) { return CharSize(text, 0); }

std::size_t OneByte(std::string_view) { return 1; }

std::size_t Utf8CharSize(std::string_view text) {
  std::size_t size = 1;
  while (size < text.size() && (text[size] & 0xC0) == 0x80) ++size;
  return size;
}

// A converter lives for one call: one kept per thread would pin the module in memory until every such thread had ended.
std::string Convert(std::string_view text, const char* from, const char* to,
                    std::size_t (*first_char_size)(std::string_view)) {
  if (IsAscii(text)) return std::string(text);
  std::string result(text.size() * 3, '\0');  // the euro sign is one byte in GBK and three in UTF-8
  const iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) throw std::system_error(errno, std::generic_category(), "iconv_open");

  char* in = const_cast<char*>(text.data());
  char* out = result.data();
  std::size_t in_left = text.size();
  std::size_t out_left = result.size();
  while (iconv(converter, &in, &in_left, &out, &out_left) == static_cast<std::size_t>(-1)) {
    const std::size_t skipped = first_char_size({in, in_left});
    in += skipped;
    in_left -= skipped;
    *out++ = '?';
    --out_left;
  }
  iconv_close(converter);
  result.resize(result.size() - out_left);
  return result;
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) { return Convert(gbk, "GBK", "UTF-8", GbkCharSize); }

std::string Utf8ToGbk(std::string_view utf8) { return Convert(utf8, "UTF-8", "GBK", Utf8CharSize); }

// The locale of LC_CTYPE says the encoding, whichever LC_MESSAGES chose the words.
std::string LocaleToGbk(std::string_view text) {
  const std::string_view encoding = nl_langinfo(CODESET);
  return encoding == "UTF-8" ? Utf8ToGbk(text) : Convert(text, encoding.data(), "GBK", OneByte);
}

const std::error_category& NativeErrorCategory() { return std::generic_category(); }

std::string NativeErrorMessage(int value) { return LocaleToGbk(std::generic_category().message(value)); }

}  // namespace reentrust::platform
