#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "middleware/biz_packet/field.h"

namespace reentrust {

// One table of a binary business packet that was read, with a current row. One thread at a time.
class TBizDataset {
 public:
  // `values` holds whole rows, one after another, and points into a packet that outlives the dataset. The first row
  // becomes current.
  TBizDataset(std::string_view name, std::int32_t index, std::int32_t return_code, std::vector<TBizField> fields,
              std::int32_t row_count, std::vector<std::string_view> values);

  const std::string& GetName() const { return name_; }
  std::int32_t GetIndex() const { return index_; }
  std::int32_t GetFieldCount() const { return static_cast<std::int32_t>(fields_.size()); }
  std::int32_t GetRowCount() const { return row_count_; }
  std::int32_t GetReturnCode() const { return return_code_; }

  // The field's value follows the current row. A key that names no field gives an empty text field with index -1.
  const TBizField& FieldByKey(BizKey key) const;
  bool FieldExists(std::string_view name) const { return FindByKey(fields_, name) != nullptr; }

  // Whether the last move tried to pass the first or the last row; both hold when there is no row.
  bool Bof() const { return bof_; }
  bool Eof() const { return eof_; }
  std::int32_t RecNo() const { return row_; }

  // A move that would leave the table stops at its edge.
  void MoveBy(std::int32_t count) { Seek(std::int64_t{row_} + count); }
  void MoveTo(std::int32_t rec_no) { Seek(rec_no); }
  void First() { Land(0); }
  void Last() { Land(row_count_ - 1); }
  void Next();
  void Prior();

 private:
  void Seek(std::int64_t row);
  void Land(std::int32_t row);

  std::string name_;
  std::int32_t index_;
  std::int32_t return_code_;
  std::vector<TBizField> fields_;
  TBizField null_field_{"", -1, BizType::kString, 1, 0, std::string()};
  std::int32_t row_count_;
  std::vector<std::string_view> values_;
  std::int32_t row_ = 0;
  bool bof_ = true;
  bool eof_ = true;
};

}  // namespace reentrust
