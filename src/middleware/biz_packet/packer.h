#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "middleware/biz_packet/field.h"

namespace reentrust {

// Writes a binary business packet: BeginPack; for each dataset its fields, then its rows' values with NewRow between
// the rows; EndPack. A call out of that order throws std::logic_error. One thread at a time.
class TBiz2Packer {
 public:
  static constexpr int kMaxDatasets = 32;

  // Starts afresh, with a first dataset that has no name.
  void BeginPack();

  // Finishes the current dataset and begins another, whose name is cut to 32 bytes. Ignored beyond kMaxDatasets.
  void NewDataset(std::string_view name, std::int32_t return_code);
  void SetReturnCode(std::int32_t return_code);

  // The packet holds the name cut to 64 bytes. Throws std::invalid_argument for a type that cannot be written.
  void AddField(std::string_view name, BizType type, std::uint8_t scale, std::int32_t width);
  void AddIntField(std::string_view name) { AddField(name, BizType::kInteger, 0, 20); }
  void AddFloatField(std::string_view name, std::uint8_t scale) { AddField(name, BizType::kFloat, scale, 24); }
  void AddStringField(std::string_view name, std::int32_t width) { AddField(name, BizType::kString, 0, width); }
  void AddRawField(std::string_view name, std::int32_t width) { AddField(name, BizType::kRaw, 0, width); }

  // A field of the current dataset, valid until that is finished; null when there is none.
  TBizField* FieldByKey(BizKey key);

  // Writes the fields' values as a row, converted to their types, and empties them. Finishing a dataset does the same,
  // so one with fields has at least one row.
  void NewRow();

  void EndPack();

  // The packet, which is whole after EndPack.
  const std::string& GetBuffer() const { return buffer_; }
  std::int32_t GetLength() const { return static_cast<std::int32_t>(buffer_.size()); }

 private:
  struct Dataset {
    std::string name;
    std::int32_t return_code = 0;
    std::deque<TBizField> fields;  // a deque keeps them in place
    std::int32_t row_count = 0;
    std::string data;
  };

  Dataset& current();
  void FinishDataset();

  std::string buffer_;
  std::optional<Dataset> current_;
  int datasets_begun_ = 0;
};

}  // namespace reentrust
