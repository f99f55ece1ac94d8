// Sizes and places in pixels.
#pragma once

#include <string_view>

namespace reentrust {

struct Size {
  int width = 0;
  int height = 0;
};

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  bool operator==(const Rect&) const = default;
};

// The font that the dialogs are laid out for.
inline constexpr std::string_view kDialogFontName = "宋体";
inline constexpr int kDialogFontHeight = 12;

}  // namespace reentrust
