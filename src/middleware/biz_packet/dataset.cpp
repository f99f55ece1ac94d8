#include "middleware/biz_packet/dataset.h"

#include "support/text.h"

namespace reentrust {
namespace {

// Some writers give a negative 32-bit number as an unsigned one.
std::int64_t DecodeInteger(std::string_view text) {
  const std::int64_t value = ParseInt64(text).value_or(0);
  return value >= 0x8000'0000 ? value - 0x1'0000'0000 : value;
}

BizValue Decode(BizType type, std::string_view bytes) {
  switch (type) {
    case BizType::kInteger:
      return DecodeInteger(bytes);
    case BizType::kFloat:
      return ParseDouble(Trim(bytes)).value_or(0);
    case BizType::kRaw:
      if (bytes.empty()) return std::monostate();
      return BizBytes(bytes.begin(), bytes.end());
    default:
      return std::string(bytes);
  }
}

}  // namespace

TBizDataset::TBizDataset(std::string_view name, std::int32_t index, std::int32_t return_code,
                         std::vector<TBizField> fields, std::int32_t row_count, std::vector<std::string_view> values)
    : name_(name),
      index_(index),
      return_code_(return_code),
      fields_(std::move(fields)),
      row_count_(row_count),
      values_(std::move(values)) {
  First();
}

const TBizField& TBizDataset::FieldByKey(BizKey key) const {
  const TBizField* field = FindByKey(fields_, key);
  return field ? *field : null_field_;
}

void TBizDataset::Next() {
  if (row_ + 1 < row_count_) return Land(row_ + 1);
  eof_ = true;
}

void TBizDataset::Prior() {
  if (row_ > 0) return Land(row_ - 1);
  bof_ = true;
}

void TBizDataset::Seek(std::int64_t row) {
  if (row < 0) {
    First();
    bof_ = true;
  } else if (row >= row_count_) {
    Last();
    eof_ = true;
  } else if (row != row_) {
    Land(static_cast<std::int32_t>(row));
  }
}

void TBizDataset::Land(std::int32_t row) {
  if (row_count_ == 0) return;
  row_ = row;
  bof_ = eof_ = false;
  std::size_t next = row * fields_.size();
  for (TBizField& field : fields_) field.SetValue(Decode(field.GetFieldType(), values_[next++]));
}

}  // namespace reentrust
