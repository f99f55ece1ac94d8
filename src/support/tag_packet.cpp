/*
 * Keeps named values in the order first set, and converts them to and from tagged text. Every
 * setter ends in SetValue, and so does the parser, so a name that comes twice keeps its first
 * place and takes its last value. GetText joins the items through the AppendText overload that
 * StrCat finds for a package.
 */
#include "support/tag_packet.h"

#include <algorithm>

#include "support/text.h"

namespace reentrust {

void TqvPackage::Clear() {
  // The index goes first: its keys are views of the names that the items own.
  index_.clear();
  items_.clear();
}

void TqvPackage::SetValue(std::string_view name, std::string value) {
  if (const auto found = index_.find(name); found != index_.end()) {
    found->second->Value = std::move(value);
    return;
  }
  TqvPackageItem& item = items_.emplace_back(TqvPackageItem{std::string(name), std::move(value)});
  // The key views the stored name, not the argument, whose text may be gone after the call.
  index_.emplace(item.Name, &item);
}

void TqvPackage::SetIntValue(std::string_view name, std::int32_t value) { SetInt64Value(name, value); }

void TqvPackage::SetInt64Value(std::string_view name, std::int64_t value) { SetValue(name, StrCat(value)); }

void TqvPackage::SetFloatValue(std::string_view name, int decimals, double value) {
  SetValue(name, StrCat(Fixed{value, decimals}));
}

std::optional<std::string_view> TqvPackage::GetValue(std::string_view name) const {
  const auto found = index_.find(name);
  if (found == index_.end()) return std::nullopt;
  return found->second->Value;
}

std::optional<std::int32_t> TqvPackage::GetIntValue(std::string_view name) const {
  return ParseInt32(GetValue(name).value_or(""));
}

std::string TqvPackage::GetText() const { return StrCat(*this); }

// '<' and '>' are never the second byte of a character, so these searches may go byte by byte.
void TqvPackage::SetText(std::string_view text) {
  while (!text.empty()) {
    if (const std::size_t open = text.find('<'); open != text.npos) text.remove_prefix(open + 1);
    const std::size_t name_end = text.find('>');
    const std::string_view name = text.substr(0, name_end == text.npos ? 0 : name_end);
    // With the name a and the value 1, the name takes byte 0 and its bracket byte 1, so the value
    // starts at 2, the closing tag is found at 3, and 3 + 4 bytes are removed.
    const std::size_t value_start = name.size() + 1;
    const std::string closing = ClosingTag(name);
    const std::size_t value_end = text.find(closing, value_start);
    const bool closed = value_end != text.npos;
    SetValue(name, std::string(closed ? text.substr(value_start, value_end - value_start) : ""));
    text.remove_prefix(closed ? value_end + closing.size() : std::min(value_start + 1, text.size()));
  }
}

std::string ClosingTag(std::string_view name) { return StrCat("</", name, '>'); }

void AppendText(std::string& out, const TqvPackage& package) {
  for (const auto& [name, value] : package.items()) StrAppend(out, '<', name, '>', value, "</", name, '>');
}

}  // namespace reentrust
