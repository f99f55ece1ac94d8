// The little that the rules need to know of a toolkit. All of src/ui belongs to the user-interface thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace reentrust {

class Toolkit;

// Names a form or anything on it, of the pack or not, and owns nothing. The default names none.
struct Widget {
  const Toolkit* toolkit = nullptr;
  void* handle = nullptr;

  explicit operator bool() const { return handle != nullptr; }
  bool operator==(const Widget& other) const { return handle == other.handle; }
};

// Whatever ValidateControl can validate. A program's own widget joins in by deriving from this as well.
class TBcWinControl {
 public:
  virtual ~TBcWinControl() = default;

  // A control that fails tells the operator and takes the focus.
  virtual bool Validate() = 0;
};

class Toolkit {
 public:
  // The widgets of the form that holds `widget`, nested ones included, in tab order.
  virtual std::vector<Widget> TabOrder(Widget widget) const = 0;

  // None for a form.
  virtual Widget Parent(Widget widget) const = 0;

  // Whether it is a container that bounds validation in emValidFrame.
  virtual bool IsFrame(Widget widget) const = 0;

  virtual bool IsTabStop(Widget widget) const = 0;
  virtual bool CanFocus(Widget widget) const = 0;
  virtual void GiveFocus(Widget widget) const = 0;
  virtual void Repaint(Widget widget) const = 0;

  // Null for a widget that does not validate.
  virtual TBcWinControl* AsControl(Widget widget) const = 0;

  // The application's own modal box, with the flags and results of message_box.h. An empty caption stands for the
  // application's name.
  virtual std::int32_t ShowApplicationBox(Widget owner, const std::string& text, const std::string& caption,
                                          std::uint32_t flags) const = 0;

 protected:
  ~Toolkit() = default;
};

}  // namespace reentrust
