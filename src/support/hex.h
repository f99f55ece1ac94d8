#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace reentrust {

// Two upper-case digits for each byte.
std::string ToHex(std::string_view bytes);

// Nothing unless the text is pairs of hexadecimal digits, in either case.
std::optional<std::string> FromHex(std::string_view digits);

}  // namespace reentrust
