#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace reentrust {

struct TqvPackageItem {
  std::string Name;
  std::string Value;
};

// The request and reply format of the trading services: "<name>value</name>" for each item, in the order in which the
// names were first set. Nothing is escaped. Names are case-sensitive and found in constant time. One thread at a time.
class TqvPackage {
 public:
  TqvPackage() = default;
  explicit TqvPackage(std::string_view text) { SetText(text); }
  TqvPackage(TqvPackage&&) = default;
  TqvPackage& operator=(TqvPackage&&) = default;

  void Clear();

  void SetValue(std::string_view name, std::string value);
  void SetIntValue(std::string_view name, std::int32_t value);
  void SetInt64Value(std::string_view name, std::int64_t value);
  void SetFloatValue(std::string_view name, int decimals, double value);

  // Nothing when the name is absent. The text is valid until the item changes.
  std::optional<std::string_view> GetValue(std::string_view name) const;

  // Nothing when the name is absent or its value is not an integer.
  std::optional<std::int32_t> GetIntValue(std::string_view name) const;

  const std::deque<TqvPackageItem>& items() const { return items_; }

  std::string GetText() const;

  // Sets each item that the text holds. Malformed text is no error: an item without its closing tag is empty.
  void SetText(std::string_view text);

 private:
  std::deque<TqvPackageItem> items_;  // a deque keeps them in place, which the index relies on
  std::unordered_map<std::string_view, TqvPackageItem*> index_;
};

// The text that ends an item, and which its value therefore cannot hold.
std::string ClosingTag(std::string_view name);

void AppendText(std::string& out, const TqvPackage& package);

}  // namespace reentrust
