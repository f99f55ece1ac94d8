#pragma once

#include <span>

namespace reentrust::sim {

// The whole program, on any system. The arguments are UTF-8 and lack the program's name. Returns the exit status.
int Main(std::span<char* const> arguments);

}  // namespace reentrust::sim
