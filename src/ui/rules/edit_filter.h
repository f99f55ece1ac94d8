// What may be typed or pasted into an edit of a number kind.
#pragma once

#include <string>
#include <string_view>

#include "ui/rules/edit_format.h"

namespace reentrust {

// An edit's text, cut at the two ends of its selection.
struct EditText {
  std::string before;
  std::string selected;
  std::string after;

  // The text with `inserted` in place of the selection.
  std::string With(std::string_view inserted) const;
};

// The character to take for a typed one; empty when it is refused.
std::string FilterCharacter(const EditFormat& format, const EditText& text, std::string_view character);

bool AcceptsPaste(const EditFormat& format, const EditText& text, std::string_view pasted);

}  // namespace reentrust
