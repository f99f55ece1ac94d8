#include "middleware/biz_packet/unpacker.h"

#include <algorithm>

namespace reentrust {
namespace {

// Ends the reading. It never leaves this file.
struct Malformed {};

void Require(bool condition) {
  if (!condition) throw Malformed();
}

// Hands out bytes from the front, and never more than there are.
class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : rest_(bytes) {}

  std::size_t left() const { return rest_.size(); }

  std::string_view Take(std::size_t size) {
    Require(size <= left());
    const std::string_view taken = rest_.substr(0, size);
    rest_.remove_prefix(size);
    return taken;
  }

  std::string_view TakeTerminated(std::size_t size) {
    const std::string_view taken = Take(size);
    Take(1);
    return taken;
  }

  std::string_view TakeText() { return TakeTerminated(rest_.find('\0')); }

  std::uint8_t TakeByte() { return static_cast<std::uint8_t>(Take(1).front()); }

  std::int32_t TakeInt32() {
    std::uint32_t value = 0;
    for (const unsigned char byte : Take(4)) value = value << 8 | byte;
    return static_cast<std::int32_t>(value);
  }

  std::int32_t TakeCount() {
    const std::int32_t count = TakeInt32();
    Require(count >= 0);
    return count;
  }

 private:
  std::string_view rest_;
};

std::vector<TBizField> TakeFields(Cursor& data, std::int32_t count) {
  Require(static_cast<std::size_t>(count) <= data.left() / biz_format::kMinFieldSize);
  std::vector<TBizField> fields;
  for (std::int32_t index = 0; index < count; ++index) {
    const std::string_view name = data.TakeText();
    const auto type = static_cast<BizType>(data.TakeByte());
    const std::int32_t width = data.TakeInt32();
    fields.emplace_back(name, index, type, width, data.TakeByte());
  }
  return fields;
}

std::string_view TakeValue(Cursor& data, const TBizField& field) {
  if (field.GetFieldType() == BizType::kChar) return data.TakeTerminated(1);
  if (field.GetFieldType() != BizType::kRaw) return data.TakeText();
  const std::int32_t length = data.TakeCount();
  Require(length <= field.GetWidth());
  return data.TakeTerminated(length);
}

// A value takes at least a byte. So does a row here, or a few bytes could claim billions of rows without fields.
std::vector<std::string_view> TakeValues(Cursor& data, const std::vector<TBizField>& fields, std::int32_t row_count) {
  Require(static_cast<std::size_t>(row_count) <= data.left() / std::max<std::size_t>(fields.size(), 1));
  std::vector<std::string_view> values;
  for (std::int32_t row = 0; row < row_count; ++row) {
    for (const TBizField& field : fields) values.push_back(TakeValue(data, field));
  }
  return values;
}

TBizDataset TakeDataset(Cursor& packet, std::int32_t index) {
  const std::string_view name = packet.TakeText();
  const std::int32_t field_count = packet.TakeCount();
  const std::int32_t row_count = packet.TakeCount();
  const std::int32_t data_length = packet.TakeCount();
  const std::int32_t return_code = packet.TakeInt32();

  Cursor data(packet.Take(data_length));
  std::vector<TBizField> fields = TakeFields(data, field_count);
  std::vector<std::string_view> values = TakeValues(data, fields, row_count);
  Require(data.left() == 0);
  return {name, index, return_code, std::move(fields), row_count, std::move(values)};
}

}  // namespace

void TBiz2Unpacker::Open(std::string_view packet) {
  current_ = &none_;
  packet_ = packet;
  datasets_.clear();
  try {
    Cursor header(packet_);
    const std::uint8_t version = header.TakeByte();
    Require(version >= biz_format::kVersion && version <= biz_format::kLastReadableVersion);
    const std::uint8_t count = header.TakeByte();
    Cursor rest(packet_);
    rest.Take(header.TakeByte());
    while (GetDatasetCount() < count) datasets_.push_back(TakeDataset(rest, GetDatasetCount()));
  } catch (const Malformed&) {
    // The datasets before the fault stand.
  }
  SelectDataset(0);
}

void TBiz2Unpacker::SelectDataset(BizKey key) {
  if (TBizDataset* dataset = DatasetByKey(key)) {
    current_ = dataset;
    current_->First();
  }
}

}  // namespace reentrust
