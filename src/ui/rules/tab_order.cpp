#include "ui/rules/tab_order.h"

#include <algorithm>

namespace reentrust {

Widget FindParentFrame(Widget widget) {
  while (widget && !widget.toolkit->IsFrame(widget)) widget = widget.toolkit->Parent(widget);
  return widget;
}

bool IsChildOf(Widget ancestor, Widget widget) {
  while (widget && widget != ancestor) widget = widget.toolkit->Parent(widget);
  return static_cast<bool>(widget);
}

Widget FindNextTabControl(Widget control, Widget current, Direction direction, bool need_tab_stop) {
  const Toolkit& toolkit = *control.toolkit;
  std::vector<Widget> order = toolkit.TabOrder(control);
  if (direction == Direction::kBackward) std::ranges::reverse(order);
  if (const auto start = std::ranges::find(order, current); start != order.end()) std::ranges::rotate(order, start + 1);
  const auto found = std::ranges::find_if(
      order, [&](Widget widget) { return (!need_tab_stop || toolkit.IsTabStop(widget)) && toolkit.CanFocus(widget); });
  return found == order.end() ? Widget() : *found;
}

void SelectNextTabControl(Widget control, Widget current, Direction direction, bool need_tab_stop) {
  if (const Widget next = FindNextTabControl(control, current, direction, need_tab_stop)) next.toolkit->GiveFocus(next);
}

bool ValidateControl(Widget widget) {
  TBcWinControl* control = widget.toolkit->AsControl(widget);
  return !control || control->Validate();
}

}  // namespace reentrust
