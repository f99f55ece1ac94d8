#pragma once

namespace reentrust {

// Each part runs from 0 to 255.
struct Rgb {
  int red = 0;
  int green = 0;
  int blue = 0;

  bool operator==(const Rgb&) const = default;
};

// Each part runs from 0 to 1.
struct HueSatLight {
  double hue = 0;
  double saturation = 0;
  double lightness = 0;
};

inline constexpr Rgb kWhite = {255, 255, 255};

HueSatLight RgbToHueSatLight(Rgb color);

// The hue goes round.
Rgb HueSatLightToRgb(HueSatLight color);

}  // namespace reentrust
