#include "console.h"

#include <algorithm>
#include <cstdio>

#include "support/text.h"

namespace reentrust::sim {
namespace {

// A text from a service or a database must not be able to start a line of its own.
void PrintLine(std::FILE* stream, std::string_view text) {
  std::string line = platform::GbkToUtf8(text);
  std::ranges::replace_if(
      line, [](unsigned char byte) { return byte < ' '; }, ' ');
  line += '\n';
  std::fputs(line.c_str(), stream);
  std::fflush(stream);
}

}  // namespace

void PrintEvent(std::string_view text) { PrintLine(stdout, text); }

void PrintError(std::string_view text) { PrintLine(stderr, StrCat("reentrust-host: ", text)); }

}  // namespace reentrust::sim
