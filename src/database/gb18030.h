// GB18030 is GBK with a code for every other character, so a server that speaks it never fails to convert a result.
#pragma once

#include <string>

namespace reentrust::db {

// A character of four bytes becomes '?'.
std::string Gb18030ToGbk(std::string text);

std::string GbkToGb18030(std::string text);

}  // namespace reentrust::db
