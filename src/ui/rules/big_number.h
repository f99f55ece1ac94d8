// The popup beside an edit that spells its amount in capital numerals.
#pragma once

#include "ui/rules/color.h"
#include "ui/rules/geometry.h"

namespace reentrust {

enum TBigNumPos { poLeft, poRight, poUp, poDown };

inline constexpr Rgb kBigNumberBackground = {192, 220, 192};
inline constexpr Rgb kBigNumberText = {128, 0, 0};

// The popup's place on the screen, for a caption that needs `caption`. Only poDown gives way to the screen's edges.
Rect PlaceBigNumber(TBigNumPos position, Rect edit, Size caption, Size screen);

}  // namespace reentrust
