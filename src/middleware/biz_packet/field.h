#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace reentrust {

// A packet that is read may hold other type bytes; their values are texts.
enum class BizType : char {
  kInteger = 'I',
  kFloat = 'F',
  kString = 'S',
  kRaw = 'R',
  kChar = 'C',  // read, but never written
};

using BizBytes = std::vector<char>;

// The first alternative is a value that is empty or null.
using BizValue = std::variant<std::monostate, std::int64_t, double, std::string, BizBytes>;

// Names a field or a dataset: by its position from 0, or by its exact name.
using BizKey = std::variant<std::int32_t, std::string_view>;

// A column of a binary business packet, with its value in the row at hand.
class TBizField {
 public:
  TBizField(std::string_view name, std::int32_t index, BizType type, std::int32_t width, std::uint8_t scale,
            BizValue value = {})
      : name_(name), index_(index), type_(type), width_(width), scale_(scale), value_(std::move(value)) {}

  const std::string& GetName() const { return name_; }
  std::int32_t GetIndex() const { return index_; }
  BizType GetFieldType() const { return type_; }
  std::int32_t GetWidth() const { return width_; }
  std::uint8_t GetScale() const { return scale_; }

  const BizValue& GetValue() const { return value_; }
  void SetValue(BizValue value) { value_ = std::move(value); }

  // The value converted, whatever the field's type. A number is 0 when the value is none or does not fit.
  std::string AsString() const;
  double AsFloat() const;
  std::int32_t AsInteger() const;  // a half goes to the even neighbour

 private:
  std::string name_;
  std::int32_t index_;
  BizType type_;
  std::int32_t width_;
  std::uint8_t scale_;
  BizValue value_;
};

// The first of `items` that `key` names, or null.
template <typename Items>
auto FindByKey(Items& items, BizKey key) -> decltype(&items[0]) {
  if (const auto* index = std::get_if<std::int32_t>(&key)) {
    return *index >= 0 && *index < std::ssize(items) ? &items[*index] : nullptr;
  }
  for (auto& item : items) {
    if (item.GetName() == std::get<std::string_view>(key)) return &item;
  }
  return nullptr;
}

}  // namespace reentrust
