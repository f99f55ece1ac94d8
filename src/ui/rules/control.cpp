/*
 * Passes the focus through a form's controls and decides when their values are checked.
 * FormFocus::MovedTo turns a focus change into DoExit on the control left and, if that agrees,
 * DoEnter on the one reached. In emNormal the exit validates the control itself; in the other
 * modes the entry validates those ahead of it through ValidateEarlierControls. ValueControl keeps
 * the last accepted value in saved_ and compares against it to see whether a check is due.
 */
#include "ui/rules/control.h"

#include <utility>

#include "ui/rules/badge.h"

namespace reentrust {
namespace {

Control* PackControl(Widget widget) {
  return widget ? dynamic_cast<Control*>(widget.toolkit->AsControl(widget)) : nullptr;
}

}  // namespace

void Control::DoEnter() {
  if (mode_ != emNormal && ValidateEarlierControls(*this, true, true) && OnEnter) OnEnter();
}

bool Control::DoExit() {
  if (OnExit) OnExit();
  return mode_ != emNormal || Validate();
}

void Control::KeyPress(std::string& character) {
  if (OnKeyPress) OnKeyPress(character);
}

void Control::TakeFocus() {
  const Widget self = AsWidget();
  if (self.toolkit->CanFocus(self)) self.toolkit->GiveFocus(self);
}

void Control::MoveFocus(Direction direction) { SelectNextTabControl(AsWidget(), AsWidget(), direction, true); }

void Control::AdvanceOnEnter(std::string& character) {
  if (character != kEnter || mode_ == emNormal) return;
  character.clear();
  MoveFocus(Direction::kForward);
}

bool ValidateEarlierControls(Control& control, bool use_frame, bool use_position) {
  const Widget self = control.AsWidget();
  const Toolkit& toolkit = *self.toolkit;
  const Widget frame = use_frame && control.ZEditMode() == emValidFrame ? FindParentFrame(self) : Widget();
  bool passed_self = false;
  for (const Widget candidate : toolkit.TabOrder(self)) {
    passed_self |= candidate == self;
    if (!toolkit.CanFocus(candidate)) continue;
    if (candidate == self) return true;
    // Reached only when this control cannot take the focus, since the line above returns
    // otherwise.
    if (passed_self && use_position) {
      toolkit.GiveFocus(candidate);
      return false;
    }
    if ((!frame || IsChildOf(frame, candidate)) && !ValidateControl(candidate)) return false;
  }
  return true;
}

void FormFocus::MovedTo(Widget widget) {
  // A refused exit shows a box and takes the focus back: moves that neither leave nor enter anything.
  if (exiting_) {
    current_ = widget;
    return;
  }
  if (widget == current_) return;
  const Widget previous = std::exchange(current_, widget);
  if (Control* left = PackControl(previous)) {
    // Handlers in DoExit, and TakeFocus after a refusal, can move the focus themselves; the flag
    // must cover both, or those moves would start exits and entries of their own.
    exiting_ = true;
    const bool may_leave = left->DoExit();
    if (!may_leave) left->TakeFocus();
    exiting_ = false;
    // Undoes what those moves recorded, so that leaving again asks again.
    if (!may_leave) current_ = previous;
  }
  if (Control* entered = PackControl(current_); entered && current_ != previous) entered->DoEnter();
}

void FormFocus::Forget(Widget widget) {
  if (widget == current_) current_ = {};
}

void ValueControl::SetZEditMode(TQvEditMode mode) {
  if (mode == emNormal) SaveValue();
  Control::SetZEditMode(mode);
}

bool ValueControl::Validate() {
  bool valid = true;
  // With nothing saved, any value counts as modified, even an empty one.
  if (IsModified()) {
    valid = CheckValue() && AskOwner();
    if (valid) {
      // Saved after OnValidate, so a change made by the handler is part of the accepted value.
      SaveValue();
    } else {
      Reject();
    }
  }
  return valid_ = valid;
}

void ValueControl::ResetValid() {
  if (ZEditMode() != emNormal) ForgetSavedValue();
  if (saved_) RestoreValue(std::string(*saved_));
  valid_ = false;
}

void ValueControl::Reject() {
  // In emNormal the refused value stays for correction, and Escape can still bring back the saved
  // one.
  if (ZEditMode() != emNormal) ResetValid();
  TakeFocus();
}

bool ValueControl::RestoreOnEscape(std::string_view character) {
  if (character != kEscape || ZEditMode() != emNormal) return false;
  if (saved_) RestoreValue(std::string(*saved_));
  return true;
}

bool ValueControl::AskOwner() {
  if (!OnValidate) return true;
  ++validate_count_;
  bool valid = true;
  OnValidate(*this, valid);
  if (ShowValidCount()) AsWidget().toolkit->Repaint(AsWidget());
  return valid;
}

}  // namespace reentrust
