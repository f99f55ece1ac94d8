/*
 * Converts colours between red, green, blue and hue, saturation, lightness by arithmetic alone.
 */
#include "ui/rules/color.h"

#include <algorithm>
#include <cmath>

namespace reentrust {

HueSatLight RgbToHueSatLight(Rgb color) {
  const auto [low, high] = std::minmax({color.red, color.green, color.blue});
  const double lightness = (high + low) / 510.0;
  // Grey has no hue, and leaving here keeps spread and the divisor below from being zero.
  if (high == low) return {0, 0, lightness};
  const double spread = high - low;
  // Adding 6 keeps a red-led hue positive: -0.5 becomes 5.5 rather than a negative remainder.
  const double sixths = high == color.red     ? (color.green - color.blue) / spread + 6
                        : high == color.green ? (color.blue - color.red) / spread + 2
                                              : (color.red - color.green) / spread + 4;
  return {std::fmod(sixths, 6) / 6, spread / 255 / (1 - std::abs(2 * lightness - 1)), lightness};
}

Rgb HueSatLightToRgb(HueSatLight color) {
  const double reach = color.saturation * std::min(color.lightness, 1 - color.lightness);
  const auto channel = [&](double offset) {
    // Taking off the floor wraps hue -1/6 to 5/6, so the remainder is never negative.
    const double twelfths = std::fmod(offset + 12 * (color.hue - std::floor(color.hue)), 12);
    const double level = color.lightness - reach * std::clamp(std::min(twelfths - 3, 9 - twelfths), -1.0, 1.0);
    return static_cast<int>(std::lround(level * 255));
  };
  return {channel(0), channel(8), channel(4)};
}

}  // namespace reentrust
