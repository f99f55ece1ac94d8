// The host's output: GBK in, one flushed line of UTF-8 out. Any thread may call these.
#pragma once

#include <string_view>

namespace reentrust::sim {

void PrintEvent(std::string_view text);
void PrintError(std::string_view text);

}  // namespace reentrust::sim
