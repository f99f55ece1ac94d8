/*
 * Places the popup against one side of an edit, at least as wide as the edit.
 */
#include "ui/rules/big_number.h"

#include <algorithm>

namespace reentrust {

Rect PlaceBigNumber(TBigNumPos position, Rect edit, Size caption, Size screen) {
  const int width = std::max(caption.width, edit.width);
  const int height = caption.height;
  if (position == poLeft) return {edit.left - width, edit.top + 1, width, height};
  if (position == poRight) return {edit.left + edit.width, edit.top + 1, width, height};
  if (position == poUp) return {edit.left, edit.top + 1 - height, width, height};
  Rect below = {edit.left, edit.top + edit.height, width, height};
  // Aligns the right edges, less one pixel: an edit at 900, 100 wide, with a 300 wide caption on a
  // 1024 screen, puts the popup at 699.
  if (below.left + width > screen.width) below.left = edit.left + edit.width - width - 1;
  if (below.top + height > screen.height) below.top = edit.top - height;
  return below;
}

}  // namespace reentrust
