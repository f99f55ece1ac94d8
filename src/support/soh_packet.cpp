/*
 * Writes and reads packets in which every item ends with SOH. A section is a column count, a row
 * count, the column names and then the rows' values; sections follow one another with no mark
 * between them. The packer appends to one buffer, so the caller must call BeginSection, then add
 * the names and then the values, in numbers that match the counts. The unpacker takes the whole
 * text apart in SetBuffer, and later calls look into the current section.
 */
#include "support/soh_packet.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "support/order_list.h"
#include "support/text.h"

namespace reentrust {
namespace {

std::string RightAligned(std::int32_t number, std::size_t width) {
  const std::string digits = StrCat(number);
  // Pads but never cuts; min keeps the unsigned difference from wrapping when the number is wider
  // than the width.
  return std::string(width - std::min(width, digits.size()), ' ') + digits;
}

std::optional<std::string_view> TakeItem(std::string_view& text) {
  const std::size_t end = text.find(kSoh);
  if (end == text.npos) return std::nullopt;
  const std::string_view item = text.substr(0, end);
  text.remove_prefix(end + 1);
  return item;
}

// 0 for a text that is no integer, and -1 for an integer that does not fit.
std::int32_t TakeCount(std::string_view& text) {
  const std::string_view item = TakeItem(text).value_or("");
  const std::size_t digits = item.find_first_not_of(" +-");
  const bool is_integer = digits != item.npos && item.find_first_not_of("0123456789", digits) == item.npos;
  return is_integer ? ParseInt32(item).value_or(-1) : 0;
}

}  // namespace

void TPackEx::SetSection(std::size_t index) {
  if (index >= kMaxSections) throw IndexError(index);
}

void TPackEx::BeginSection(std::int32_t col_count, std::int32_t row_count) {
  AddValue(RightAligned(col_count, 5));
  AddValue(RightAligned(row_count, 10));
}

void TPackEx::AddValue(std::string_view value) { StrAppend(buffer_, value, kSoh); }

void TPackEx::AddIntValue(std::int32_t value) { AddValue(StrCat(value)); }

void TPackEx::AddCharValue(char value) { AddValue({&value, value == '\0' ? 0u : 1u}); }

std::int32_t TField::AsInteger() const {
  using Limits = std::numeric_limits<std::int32_t>;
  // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  const double rounded = std::nearbyint(ParseDouble(Trim(text_)).value_or(0));
  // The range is tested first because casting a value that does not fit is undefined.
  return rounded >= Limits::min() && rounded <= Limits::max() ? static_cast<std::int32_t>(rounded) : 0;
}

void TUnPackEx::SetBuffer(std::string_view text) {
  // The old packet goes first, so a text that fails to parse leaves one empty section, not old
  // data or half of the new.
  sections_.assign(1, {});
  current_ = 0;
  std::vector<Section> parsed;
  while (!text.empty()) parsed.push_back(TakeSection(text));
  if (!parsed.empty()) sections_ = std::move(parsed);
}

// Items are stored as they are found, so counts that the text cannot back cost nothing.
TUnPackEx::Section TUnPackEx::TakeSection(std::string_view& text) {
  Section section;
  section.col_count = TakeCount(text);
  if (section.col_count <= 0) throw std::runtime_error("解包列个数错误");
  section.row_count = TakeCount(text);
  if (section.row_count < 0) throw std::runtime_error("解包记录数错误");
  // One more than the rows, for the names: 3 columns and 2 rows take 9 items. The 64-bit product
  // cannot overflow.
  for (std::int64_t left = section.col_count * (std::int64_t{section.row_count} + 1); left > 0; --left) {
    const std::optional<std::string_view> item = TakeItem(text);
    if (!item) throw std::runtime_error("行、列数与实际不符");
    section.items.emplace_back(item->substr(0, item->find('\0')));
  }
  return section;
}

void TUnPackEx::SetSection(std::size_t index) {
  if (index >= sections_.size()) throw IndexError(index);
  current_ = index;
}

std::int32_t TUnPackEx::ColCount() const { return current().col_count; }

std::int32_t TUnPackEx::RowCount() const { return current().row_count; }

TField TUnPackEx::Fields(std::int32_t index) const {
  CheckColumn(index);
  // The names fill the first ColCount() items, so with 3 columns, field 1 of the first row is item
  // 4. Without rows the items end before it.
  if (RowCount() == 0) throw IndexError(ColCount() + index);
  return TField(current().items[ColCount() + index]);
}

std::string TUnPackEx::FieldNames(std::int32_t index) const {
  CheckColumn(index);
  return current().items[index];
}

TField TUnPackEx::FieldByName(std::string_view name) const {
  const std::int32_t column = ColumnOf(name);
  if (column == ColCount()) throw std::runtime_error(StrCat("找不到列 ", name));
  return Fields(column);
}

TField TUnPackEx::FindField(std::string_view name) const {
  const std::int32_t column = ColumnOf(name);
  // A missing column gives an empty field, but a column that exists in a section without rows
  // still throws.
  return column == ColCount() ? TField() : Fields(column);
}

// ColCount() when there is no such column.
std::int32_t TUnPackEx::ColumnOf(std::string_view name) const {
  const auto names = current().items.begin();
  // Looks through the names alone, so a value with the same text is no match.
  return static_cast<std::int32_t>(std::find(names, names + ColCount(), name) - names);
}

void TUnPackEx::CheckColumn(std::int32_t index) const {
  if (index < 0 || index >= ColCount()) throw std::out_of_range(StrCat("列号超出范围: ", index));
}

}  // namespace reentrust
