// Stands in for a host's skinned message box. It shows nothing: it prints the message and answers OK.

#include <iostream>

#include "platform/gbk.h"
#include "reentrust/libraries.h"

REENTRUST_EXPORT QvMessageBoxFunction QvMessageBox;

int32_t REENTRUST_STDCALL QvMessageBox(const char* text, const char* caption, uint32_t flags) {
  using reentrust::platform::GbkToUtf8;
  std::cerr << "skinned box " << flags << " [" << GbkToUtf8(caption) << "] " << GbkToUtf8(text) << std::endl;
  return 1;
}
