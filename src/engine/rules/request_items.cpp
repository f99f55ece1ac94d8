/*
 * Turns named values into request items or into '|'-separated detail records, checking each value
 * against the closing tag of the item that will carry it before it is added.
 */
#include "engine/rules/request_items.h"

namespace reentrust {
namespace {

bool EndsItem(std::string_view value, std::string_view closing_tag) {
  return value.find(closing_tag) != value.npos || value.find('\0') != value.npos;
}

// A separator inside the value adds a column; half a character at its end swallows the separator that follows.
bool ShiftsColumns(std::string_view value) {
  // Steps by whole characters, so a '|' that is the second byte of a two-byte character is not
  // taken for a separator.
  for (std::size_t i = 0; i < value.size(); i += platform::CharSize(value, i)) {
    if (value[i] == '|' || (i + 1 == value.size() && platform::IsLeadByte(value[i]))) return true;
  }
  return false;
}

}  // namespace

UnsafeValue::UnsafeValue(std::string_view field)
    : std::runtime_error(StrCat("字段[", field, "]含有报文分隔符，无法补单。")) {}

void SetItems(TqvPackage& request, Items items) {
  for (const Item& item : items) {
    // Items ahead of the offending one are already set when this throws, so the request is then
    // only partly filled.
    if (EndsItem(item.value, ClosingTag(item.name))) throw UnsafeValue(item.name);
    request.SetValue(item.name, item.value);
  }
}

std::string DetailItemName(std::size_t number) { return StrCat("vc_entrust_detail_", number); }

std::string DetailRecord(std::size_t number, Items columns) {
  const std::string closing_tag = ClosingTag(DetailItemName(number));
  std::string record;
  for (const Item& column : columns) {
    const bool last = &column + 1 == columns.end();
    // The last column may hold '|' or end in half a character, since no column follows it to be
    // shifted.
    if (EndsItem(column.value, closing_tag) || (!last && ShiftsColumns(column.value))) throw UnsafeValue(column.name);
    record += column.value;
    if (!last) record += '|';
  }
  return record;
}

}  // namespace reentrust
