#include "middleware/biz_packet/packer.h"

#include <stdexcept>

#include "middleware/biz_packet/format.h"
#include "support/text.h"

namespace reentrust {
namespace {

constexpr std::size_t kMaxDatasetName = 32;
constexpr std::size_t kMaxFieldName = 64;

void PutInt32(std::string& out, std::int64_t value) {
  for (const int shift : {24, 16, 8, 0}) out += static_cast<char>(value >> shift);
}

// Puts as many whole characters as fit `limit`. A NUL ends the text, since a reader would take the rest for the next
// item.
void PutText(std::string& out, std::string_view text, std::size_t limit = std::string_view::npos) {
  StrAppend(out, LeadingChars(text.substr(0, text.find('\0')), limit), '\0');
}

void PutRaw(std::string& out, const BizBytes* bytes) {
  PutInt32(out, bytes ? std::ssize(*bytes) : 0);
  if (bytes) out.append(bytes->begin(), bytes->end());
  out += '\0';
}

void PutValue(std::string& out, const TBizField& field) {
  switch (field.GetFieldType()) {
    case BizType::kInteger:
      return PutText(out, StrCat(field.AsInteger()));
    case BizType::kFloat:
      return PutText(out, StrCat(Fixed{field.AsFloat(), field.GetScale()}));
    case BizType::kRaw:
      return PutRaw(out, std::get_if<BizBytes>(&field.GetValue()));
    default:
      return PutText(out, field.AsString());
  }
}

}  // namespace

void TBiz2Packer::BeginPack() {
  buffer_ = {biz_format::kVersion, 0, biz_format::kPacketHeaderSize};
  current_ = Dataset{};
  datasets_begun_ = 1;
}

void TBiz2Packer::NewDataset(std::string_view name, std::int32_t return_code) {
  if (datasets_begun_ == kMaxDatasets) return;
  FinishDataset();
  current_ = Dataset{std::string(name), return_code};
  ++datasets_begun_;
}

void TBiz2Packer::SetReturnCode(std::int32_t return_code) { current().return_code = return_code; }

void TBiz2Packer::AddField(std::string_view name, BizType type, std::uint8_t scale, std::int32_t width) {
  using enum BizType;
  if (type != kInteger && type != kFloat && type != kString && type != kRaw) {
    throw std::invalid_argument(StrCat("Not support field type \"", static_cast<char>(type), "\"."));
  }
  Dataset& dataset = current();
  if (dataset.row_count > 0) throw std::logic_error("a field cannot be added after a row");
  PutText(dataset.data, name, kMaxFieldName);
  dataset.data += static_cast<char>(type);
  PutInt32(dataset.data, width);
  dataset.data += static_cast<char>(scale);
  dataset.fields.emplace_back(name, static_cast<std::int32_t>(dataset.fields.size()), type, width, scale);
}

TBizField* TBiz2Packer::FieldByKey(BizKey key) { return current_ ? FindByKey(current_->fields, key) : nullptr; }

void TBiz2Packer::NewRow() {
  Dataset& dataset = current();
  if (dataset.fields.empty()) return;
  for (TBizField& field : dataset.fields) {
    PutValue(dataset.data, field);
    field.SetValue({});
  }
  ++dataset.row_count;
}

void TBiz2Packer::EndPack() {
  FinishDataset();
  buffer_[biz_format::kDatasetCountOffset] = static_cast<char>(datasets_begun_);
}

TBiz2Packer::Dataset& TBiz2Packer::current() {
  if (!current_) throw std::logic_error("no packet is begun");
  return *current_;
}

void TBiz2Packer::FinishDataset() {
  NewRow();
  const Dataset& dataset = current();
  PutText(buffer_, dataset.name, kMaxDatasetName);
  PutInt32(buffer_, std::ssize(dataset.fields));
  PutInt32(buffer_, dataset.row_count);
  PutInt32(buffer_, std::ssize(dataset.data));
  PutInt32(buffer_, dataset.return_code);
  buffer_ += dataset.data;
  current_.reset();
}

}  // namespace reentrust
