// The sectioned SOH packet: tables of text, one after another. A section is its column count, its row count, the
// column names and the values row by row, each ended by SOH. Nothing is escaped. One thread at a time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace reentrust {

inline constexpr char kSoh = '\x01';

// The caller begins a section, then adds exactly its names and its values, none of which may hold SOH or NUL.
class TPackEx {
 public:
  static constexpr std::size_t kMaxSections = 4;

  // Names the section that follows; sections go out in the order written. Throws std::out_of_range from kMaxSections
  // on.
  void SetSection(std::size_t index);

  void BeginSection(std::int32_t col_count, std::int32_t row_count);
  void AddField(std::string_view name) { AddValue(name); }
  void AddValue(std::string_view value);
  void AddIntValue(std::int32_t value);
  void AddCharValue(char value);  // NUL gives the empty text

  const std::string& Buffer() const { return buffer_; }

 private:
  std::string buffer_;
};

// One value of a parsed packet, valid until the reader is given another text.
class TField {
 public:
  explicit TField(std::string_view text = {}) : text_(text) {}

  std::string AsString() const { return std::string(text_); }

  // The nearest integer, a half going to the even one; 0 when the text is no number or the number does not fit.
  std::int32_t AsInteger() const;

 private:
  std::string_view text_;
};

// Reads the first row of each section. Every error is a std::runtime_error or a std::out_of_range.
class TUnPackEx {
 public:
  // Parses a copy of `text`. An empty text reads as a section without columns.
  void SetBuffer(std::string_view text);

  void SetSection(std::size_t index);
  std::int32_t ColCount() const;
  std::int32_t RowCount() const;

  // The first row is always the current one.
  void First() {}

  TField Fields(std::int32_t index) const;
  std::string FieldNames(std::int32_t index) const;
  TField FieldByName(std::string_view name) const;

  // An empty field when there is no such column.
  TField FindField(std::string_view name) const;

 private:
  struct Section {
    std::int32_t col_count = 0;
    std::int32_t row_count = 0;
    std::vector<std::string> items;  // the names, then the values
  };

  static Section TakeSection(std::string_view& text);
  const Section& current() const { return sections_[current_]; }
  std::int32_t ColumnOf(std::string_view name) const;
  void CheckColumn(std::int32_t index) const;

  std::vector<Section> sections_{1};
  std::size_t current_ = 0;
};

}  // namespace reentrust
