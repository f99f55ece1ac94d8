/*
 * Checks the two text formats for packets, one of named tags and one of sections separated by SOH,
 * by writing, reading back and feeding in malformed text. The tag parser accepts whatever it is
 * given, while the SOH reader throws when the counts do not match the text.
 */
#include <gmock/gmock.h>

#include <algorithm>

#include "support/soh_packet.h"
#include "support/tag_packet.h"
#include "tests/common/fixtures.h"

namespace reentrust {
namespace {

using test::ErrorOf;

std::string Soh(std::string text) {
  std::ranges::replace(text, '^', kSoh);
  return text;
}

TEST(TagPacket, ANameKeepsItsFirstPlace) {
  TqvPackage packet;
  packet.SetIntValue("amount", 1);
  packet.SetFloatValue("price", 4, 12.34);
  // Names are case-sensitive, so this is a second entry. Its "12a" is no whole number, and
  // GetIntValue gives nullopt.
  packet.SetValue("Amount", "12a");
  packet.SetInt64Value("amount", -7);
  EXPECT_EQ(packet.GetText(), "<amount>-7</amount><price>12.3400</price><Amount>12a</Amount>");
  EXPECT_EQ(packet.GetIntValue("amount"), -7);
  EXPECT_EQ(packet.GetIntValue("Amount"), std::nullopt);
  EXPECT_EQ(packet.GetValue("AMOUNT"), std::nullopt);
}

TEST(TagPacket, ParsesAnyText) {
  // A repeated name takes the last value but keeps its first place, and text between tags is
  // dropped. Text without a complete tag leaves an entry with an empty name; only empty text gives
  // no entries.
  const std::pair<const char*, const char*> cases[] = {
      {"<a>1</a>junk<b>2</b><a>3</a>", "<a>3</a><b>2</b>"},
      {"<amount>123", "<amount></amount><></>"},
      {"plain text", "<></>"},
      {"<", "<></>"},
      {"", ""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(TqvPackage(text).GetText(), expected) << text;
  const TqvPackage nested("<note>x<price>y</price>z</note>");
  EXPECT_EQ(nested.GetValue("note"), "x<price>y</price>z");
  EXPECT_EQ(nested.GetValue("price"), std::nullopt);
}

TEST(SohPacket, WritesSectionsThatReadBack) {
  TPackEx writer;
  writer.BeginSection(2, 1);
  writer.AddField("half");
  writer.AddField("empty");
  writer.AddValue("2.5");
  // A NUL character is written as an empty value, not as a byte in the packet.
  writer.AddCharValue('\0');
  writer.SetSection(1);
  writer.BeginSection(1, 0);
  writer.AddField("name");
  EXPECT_EQ(writer.Buffer(), Soh("    2^         1^half^empty^2.5^^    1^         0^name^"));
  EXPECT_THROW(writer.SetSection(4), std::out_of_range);

  TUnPackEx reader;
  reader.SetBuffer(writer.Buffer());
  EXPECT_EQ(reader.FieldByName("half").AsInteger(), 2);
  EXPECT_EQ(reader.Fields(1).AsString(), "");
  // FindField answers an unknown name with an empty field, where FieldByName throws.
  EXPECT_EQ(reader.FindField("Half").AsString(), "");
  EXPECT_EQ(ErrorOf([&] { reader.FieldByName("Half"); }), "找不到列 Half");
  EXPECT_EQ(ErrorOf([&] { reader.Fields(2); }), "列号超出范围: 2");
  reader.SetSection(1);
  EXPECT_EQ(reader.FieldNames(0), "name");
  // The second section has a column but no rows, so its name can be read but not a value.
  EXPECT_THROW(reader.Fields(0), std::out_of_range);
  EXPECT_THROW(reader.SetSection(2), std::out_of_range);
}

TEST(SohPacket, RefusesCountsThatTheTextCannotBack) {
  // Several counts would pass if cut to 32 bits: 4294967296 becomes 0 rows, 65536 columns times
  // 65536 lines (names included) becomes 0 items, and 2147483647 squared becomes 1. The row
  // "2^2^a^b^1^2^3^" needs four values and has three.
  const std::pair<const char*, const char*> cases[] = {
      {"0^1^", "解包列个数错误"},
      {"1^0^a^rest", "解包列个数错误"},
      {"99999999999^0^a^", "解包列个数错误"},
      {"1^-1^a^", "解包记录数错误"},
      {"1^4294967296^a^", "解包记录数错误"},
      {"2^2^a^b^1^2^3^", "行、列数与实际不符"},
      {"65536^65535^a^", "行、列数与实际不符"},
      {"2147483647^2147483647^a^", "行、列数与实际不符"},
  };
  for (const auto& [text, error] : cases)
    EXPECT_EQ(ErrorOf([text = text] { TUnPackEx().SetBuffer(Soh(text)); }), error) << text;
}

}  // namespace
}  // namespace reentrust
