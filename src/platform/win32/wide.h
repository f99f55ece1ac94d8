// Between the module's GBK and the system's UTF-16. A character that cannot be converted becomes '?'.
#pragma once

#include <string>
#include <string_view>

namespace reentrust::platform {

std::wstring GbkToWide(std::string_view gbk);
std::string WideToGbk(std::wstring_view wide);
std::string WideToUtf8(std::wstring_view wide);

}  // namespace reentrust::platform
