// Values on their way into a request. The formats have no escaping, so a value that would break one is refused here.
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include "support/tag_packet.h"
#include "support/text.h"

namespace reentrust {

// An item of a request, or a column of a detail record.
struct Item {
  Item(std::string_view item_name, const auto& item_value) : name(item_name), value(StrCat(item_value)) {}

  std::string_view name;
  std::string value;
};
using Items = std::initializer_list<Item>;

// Its text names the field, and is fit for the user.
class UnsafeValue : public std::runtime_error {
 public:
  explicit UnsafeValue(std::string_view field);
};

// Throws UnsafeValue for a value that holds its own closing tag or a NUL.
void SetItems(TqvPackage& request, Items items);

// The name of the item that carries detail record `number`, counted from 0.
std::string DetailItemName(std::size_t number);

// The columns of that record with '|' between them. Throws UnsafeValue for a value that would end the item early or
// shift the columns after it.
std::string DetailRecord(std::size_t number, Items columns);

}  // namespace reentrust
