#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/error.h"

namespace reentrust::db {

// One value, valid as long as its result set. A null reads as 0 or as the empty text. A number reads as its plain
// decimal text without trailing zeros. Reading any other text as a number throws ConversionError.
class Field {
 public:
  explicit Field(std::optional<std::string_view> text) : text_(text) {}

  bool IsNull() const { return !text_; }
  std::string AsString() const { return std::string(text_.value_or("")); }
  double AsFloat() const;
  std::int32_t AsInteger() const;  // rounds a fraction; throws beyond 32 bits

 private:
  std::optional<std::string_view> text_;
};

// All rows of a query, in memory: reading them needs no connection and holds no lock in the database.
class ResultSet {
 public:
  std::size_t RowCount() const { return names_.empty() ? 0 : cells_.size() / names_.size(); }
  std::size_t ColumnCount() const { return names_.size(); }

  // The first column of that name, whatever its case. Throws Error when there is none.
  std::size_t Column(std::string_view name) const;

  Field At(std::size_t row, std::size_t column) const;
  Field At(std::size_t row, std::string_view name) const { return At(row, Column(name)); }

  // For drivers: first the columns, then the cells row by row.
  void AddColumn(std::string_view name);
  void AddCell(std::optional<std::string_view> text);

 private:
  struct Cell {
    std::uint32_t offset;
    std::int32_t size;  // -1 for a null
  };

  std::vector<std::string> names_;
  std::vector<Cell> cells_;
  std::string texts_;
};

}  // namespace reentrust::db
