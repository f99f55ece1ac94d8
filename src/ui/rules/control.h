// The focus protocol and the steps of validation that all controls of the pack share.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ui/rules/tab_order.h"

namespace reentrust {

enum TQvEditMode {
  emQV,          // entering a control validates the controls before it in tab order
  emNormal,      // a control validates itself when it is left
  emValidFrame,  // emQV within the control's own frame
};

// Typed characters are GBK texts of one character. A handler refuses or consumes one by emptying it.
inline constexpr std::string_view kBackspace = "\b";
inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kEscape = "\x1B";

class Control : public TBcWinControl {
 public:
  std::function<void()> OnEnter;
  std::function<void()> OnExit;
  std::function<void(std::string& character)> OnKeyPress;

  virtual Widget AsWidget() const = 0;

  TQvEditMode ZEditMode() const { return mode_; }
  virtual void SetZEditMode(TQvEditMode mode) { mode_ = mode; }

  // The form's focus has come here. Outside emNormal: validates the earlier controls, and if they pass raises OnEnter.
  virtual void DoEnter();

  // The form's focus is leaving; false keeps it here. Raises OnExit, and then in emNormal validates this control.
  virtual bool DoExit();

  // Sees a typed character before the toolkit does. Raises OnKeyPress.
  virtual void KeyPress(std::string& character);

  // Takes the focus if it can.
  void TakeFocus();

  // Gives the focus to the next or the previous tab stop.
  void MoveFocus(Direction direction);

 protected:
  // Outside emNormal, Enter moves to the next tab stop and is consumed.
  void AdvanceOnEnter(std::string& character);

 private:
  TQvEditMode mode_ = emQV;
};

// Whether `control` may complete its entry: validates the controls before it, up to the first that fails. `use_frame`
// honours emValidFrame. With `use_position`, a control that cannot take the focus passes it to the next one that can.
bool ValidateEarlierControls(Control& control, bool use_frame, bool use_position);

// Runs the protocol for one form. The toolkit reports every widget of the form that gets the focus; a form that only
// loses and regains activation has neither left nor entered a control.
class FormFocus {
 public:
  void MovedTo(Widget widget);

  // For a widget that is being destroyed.
  void Forget(Widget widget);

 private:
  Widget current_;
  bool exiting_ = false;
};

using TCheckInputEvent = std::function<void(Control& sender, bool& valid)>;

// A control with a value, which is checked again only when it differs from the one last accepted.
class ValueControl : public Control {
 public:
  TCheckInputEvent OnValidate;

  // emNormal accepts the present value.
  void SetZEditMode(TQvEditMode mode) override;

  // For a modified value: CheckValue, then OnValidate; then the value is accepted, or Reject runs.
  bool Validate() override;

  // In emNormal puts the accepted value back; otherwise forgets it, so that the next validation runs in full.
  virtual void ResetValid();

  virtual bool IsModified() const { return Value() != saved_; }

  // The result of the last Validate.
  bool ValueValid() const { return valid_; }

  // How often OnValidate was asked.
  int ValidateCount() const { return validate_count_; }

 protected:
  // The value as a text, and the way back.
  virtual std::string Value() const = 0;
  virtual void RestoreValue(const std::string& value) = 0;

  // The control's own checks, which show their own message.
  virtual bool CheckValue() { return true; }

  // Outside emNormal forgets the accepted value; takes the focus.
  virtual void Reject();

  const std::optional<std::string>& SavedValue() const { return saved_; }
  void SaveValue() { saved_ = Value(); }
  void ForgetSavedValue() { saved_.reset(); }

  // In emNormal, Escape puts the accepted value back. Returns whether this was that case.
  bool RestoreOnEscape(std::string_view character);

 private:
  bool AskOwner();

  std::optional<std::string> saved_;
  bool valid_ = false;
  int validate_count_ = 0;
};

}  // namespace reentrust
