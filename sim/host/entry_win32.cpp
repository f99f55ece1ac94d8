// Gives the host what it has on Linux: arguments and output in UTF-8, and lines that end in a plain '\n'.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <deque>
#include <vector>

#include "main.h"
#include "platform/win32/system.h"
#include "platform/win32/wide.h"

int wmain(int argc, wchar_t** argv) {
  for (std::FILE* stream : {stdout, stderr}) _setmode(_fileno(stream), _O_BINARY);
  std::deque<std::string> texts;
  std::vector<char*> arguments;
  for (int i = 1; i < argc; ++i)
    arguments.push_back(texts.emplace_back(reentrust::platform::WideToUtf8(argv[i])).data());

  const UINT code_page = GetConsoleOutputCP();
  SetConsoleOutputCP(CP_UTF8);
  const int status = reentrust::sim::Main(arguments);
  SetConsoleOutputCP(code_page);  // the console outlives this program
  return status;
}
