#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace reentrust::sim {

struct Options {
  std::string database;
  std::int32_t task = 1;
  std::int32_t threads = 7;
  bool help = false;
};

extern const std::string_view kUsage;

// Throws std::invalid_argument, whose text never repeats a value: one may hold a password.
Options ParseOptions(std::span<char* const> arguments);

}  // namespace reentrust::sim
