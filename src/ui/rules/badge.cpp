/*
 * Works out the fill colour, place and visibility of a small count badge.
 */
#include "ui/rules/badge.h"

#include "ui/rules/text_rules.h"

namespace reentrust {

bool ShowValidCount() { return SwitchIsOn("QV_SHOW_VALID_COUNT"); }

Rgb DepthColor(Widget widget) {
  // One ancestor gives depth 0, hue 0 and so red; seven give red again.
  int depth = -1;
  while ((widget = widget.toolkit->Parent(widget))) ++depth;
  return HueSatLightToRgb({depth / 6.0, 0.7, 0.7});
}

Rect BadgeBox(Size client, Size text) {
  const Size box = {text.width + 4, text.height + 4};
  return {client.width - box.width, (client.height - box.height) / 2, box.width, box.height};
}

}  // namespace reentrust
