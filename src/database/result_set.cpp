#include "database/result_set.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/gbk.h"

namespace reentrust::db {

double Field::AsFloat() const {
  std::string_view text = text_.value_or("");
  while (text.starts_with(' ')) text.remove_prefix(1);
  while (text.ends_with(' ')) text.remove_suffix(1);
  if (text.empty()) return 0;
  double value = 0;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || stop != text.data() + text.size() || !std::isfinite(value)) {
    throw ConversionError("'" + AsString() + "' is not a number");
  }
  return value;
}

std::int32_t Field::AsInteger() const {
  using Limits = std::numeric_limits<std::int32_t>;
  const double value = std::nearbyint(AsFloat());
  if (value < Limits::min() || value > Limits::max()) {
    throw ConversionError("'" + AsString() + "' does not fit a 32-bit integer");
  }
  return static_cast<std::int32_t>(value);
}

std::size_t ResultSet::Column(std::string_view name) const {
  const auto found = std::ranges::find(names_, platform::ToLower(name));
  if (found == names_.end()) throw Error("Field '" + std::string(name) + "' not found");
  return found - names_.begin();
}

Field ResultSet::At(std::size_t row, std::size_t column) const {
  const Cell cell = cells_.at(row * names_.size() + column);
  return cell.size < 0 ? Field(std::nullopt) : Field(std::string_view(texts_).substr(cell.offset, cell.size));
}

void ResultSet::AddColumn(std::string_view name) { names_.push_back(platform::ToLower(name)); }

void ResultSet::AddCell(std::optional<std::string_view> text) {
  cells_.push_back({static_cast<std::uint32_t>(texts_.size()), text ? static_cast<std::int32_t>(text->size()) : -1});
  if (text) texts_ += *text;
}

}  // namespace reentrust::db
