#include "middleware/messaging/result_set.h"

#include <algorithm>

#include "middleware/messaging/sdk.h"
#include "support/soh_packet.h"
#include "support/text.h"

namespace reentrust {
namespace {

BizType KindAt(IZ4ResultSet& reader, std::int32_t column) {
  return static_cast<BizType>(ToUpper(StrCat(reader.FieldKind(column))).front());
}

std::string WithoutSoh(const char* item) {
  std::string text = sdk::Text(item);
  std::ranges::replace(text, kSoh, ' ');
  return text;
}

void AddColumn(IZ4ResultSet& reader, std::int32_t column, TBiz2Packer& writer) {
  const std::string name = sdk::Text(reader.FieldName(column));
  switch (KindAt(reader, column)) {
    case BizType::kInteger:
      return writer.AddIntField(name);
    case BizType::kFloat:
      return writer.AddFloatField(name, static_cast<std::uint8_t>(reader.FieldScale(column)));
    default:
      return writer.AddStringField(name, reader.FieldWidth(column));
  }
}

BizValue ValueAt(IZ4ResultSet& reader, std::int32_t column) {
  switch (KindAt(reader, column)) {
    case BizType::kInteger:
      return std::int64_t{reader.IntegerAt(column)};
    case BizType::kFloat:
      return reader.DoubleAt(column);
    default:
      return sdk::Text(reader.TextAt(column));
  }
}

}  // namespace

std::optional<BizType> KindOfColumn(IZ4ResultSet& reader, std::string_view name) {
  for (std::int32_t column = 0; column < reader.FieldCount(); ++column) {
    if (sdk::Text(reader.FieldName(column)) == name) return KindAt(reader, column);
  }
  return std::nullopt;
}

std::string ResultSetToPackText(IZ4UnPacker& reader) {
  const std::int32_t columns = reader.FieldCount();
  if (columns <= 0) return "";
  TPackEx packet;
  packet.BeginSection(columns, reader.RowTotal());
  for (std::int32_t column = 0; column < columns; ++column) packet.AddField(WithoutSoh(reader.FieldName(column)));
  for (reader.Rewind(); !reader.AtEnd(); reader.Advance()) {
    for (std::int32_t column = 0; column < columns; ++column) packet.AddValue(WithoutSoh(reader.TextAt(column)));
  }
  return packet.Buffer();
}

void ResultSetToBizPacket(IZ4UnPacker& reader, TBiz2Packer& writer) {
  writer.BeginPack();
  reader.Rewind();
  const std::int32_t columns = reader.FieldCount();
  for (std::int32_t column = 0; column < columns; ++column) AddColumn(reader, column, writer);
  while (!reader.AtEnd()) {
    for (std::int32_t column = 0; column < columns; ++column) {
      writer.FieldByKey(column)->SetValue(ValueAt(reader, column));
    }
    reader.Advance();
    if (!reader.AtEnd()) writer.NewRow();  // EndPack writes the last row
  }
  writer.EndPack();
}

}  // namespace reentrust
