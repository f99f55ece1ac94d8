/*
 * Checks the packet writer and reader against bytes put together by hand. Dataset wraps what Field
 * and the row strings produce, and Packet wraps the datasets. kSample is the shared example: the
 * writer must produce it, the reader must understand it, and the last test damages it byte by
 * byte. The reader tests also cover moving through rows and stopping at the first faulty dataset.
 */
#include <gmock/gmock.h>

#include <limits>

#include "middleware/biz_packet/packer.h"
#include "middleware/biz_packet/unpacker.h"
#include "support/hex.h"
#include "support/text.h"
#include "tests/common/fixtures.h"

namespace reentrust {
namespace {

using namespace std::string_literals;
using test::ErrorOf;

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// The format once more, by hand, so that writer and reader cannot agree on a mistake.
std::string Int(std::int64_t value) {
  // Most significant byte first, and only the low 32 bits: 3 gives 00 00 00 03 and -7 gives FF FF
  // FF F9.
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
          static_cast<char>(value)};
}

std::string Field(std::string_view name, char type, std::int32_t width, char scale = 0) {
  return StrCat(name, '\0', type, Int(width), scale);
}

std::string Dataset(std::string_view name, std::int32_t fields, std::int32_t rows, const std::string& data,
                    std::int32_t return_code = 0) {
  // The data length covers the field descriptions and the rows together.
  return StrCat(name, '\0', Int(fields), Int(rows), Int(std::ssize(data)), Int(return_code), data);
}

std::string Packet(char count, std::string_view datasets) { return StrCat('\x21', count, '\x03', datasets); }

const std::string kOrderFields =
    Field("id", 'I', 20) + Field("price", 'F', 24, 2) + Field("code", 'S', 8) + Field("blob", 'R', 4);
// Each value ends in a NUL, and a raw value also has its length in front, since it may hold NULs
// itself. The second row is what an untouched row looks like: 0, 0.00, empty text and a raw length
// of 0.
const std::string kOrderRows = "5\0"s + "3.14\0撤补\0"s + Int(3) + "a\0b\0"s + "0\0"s + "0.00\0\0"s + Int(0) + '\0';
const std::string kSample =
    Packet(2, Dataset("", 0, 0, "", -7) + Dataset("orders", 4, 2, kOrderFields + kOrderRows, 9));

TEST(BizPacker, WritesTheFormat) {
  TBiz2Packer packer;
  packer.BeginPack();
  packer.SetReturnCode(-7);
  packer.NewDataset("orders", 9);
  packer.AddIntField("id");
  packer.AddFloatField("price", 2);
  packer.AddStringField("code", 8);
  packer.AddRawField("blob", 4);
  packer.FieldByKey("id")->SetValue(5);
  packer.FieldByKey(1)->SetValue(3.14159);
  packer.FieldByKey("code")->SetValue("撤补");
  packer.FieldByKey("blob")->SetValue(BizBytes{'a', '\0', 'b'});
  // The packer's field names are case-sensitive, and an unknown key gives null.
  EXPECT_EQ(packer.FieldByKey("ID"), nullptr);
  EXPECT_EQ(packer.FieldByKey(4), nullptr);
  packer.NewRow();
  packer.EndPack();
  EXPECT_EQ(ToHex(packer.GetBuffer()), ToHex(kSample));

  packer.BeginPack();
  packer.EndPack();
  // Four header bytes, then one unnamed dataset: an empty name's NUL, which is the last 00 of the
  // literal, and four zero integers, or 32 digits. The earlier return code of -7 is gone.
  EXPECT_EQ(ToHex(packer.GetBuffer()), "21010300" + std::string(32, '0'));
}

TEST(BizPacker, ConvertsValuesToTheFieldsType) {
  const struct {
    char type;
    BizValue value;
    std::string written;
  } cases[] = {
      {'I', "12", "12"}, {'I', 2.5, "2"},           {'I', "x", "0"},       {'I', std::int64_t{1} << 40, "0"},
      {'F', 7, "7.0"},   {'F', "1.25", "1.3"},      {'F', "x", "0.0"},     {'S', 1.5, "1.5"},
      {'S', -3, "-3"},   {'S', "cut\0off"s, "cut"}, {'R', "text", Int(0)},
  };
  // The field has scale 1, so 7 is written as 7.0 and 1.25 as 1.3. Unreadable text and 2^40, which
  // does not fit 32 bits, become 0; text ends at its first NUL; text put into a raw field leaves
  // it empty.
  for (const auto& [type, value, written] : cases) {
    TBiz2Packer packer;
    packer.BeginPack();
    packer.AddField("f", static_cast<BizType>(type), 1, 9);
    packer.FieldByKey(0)->SetValue(value);
    packer.EndPack();
    EXPECT_EQ(packer.GetBuffer(), Packet(1, Dataset("", 1, 1, Field("f", type, 9, 1) + written + '\0')));
  }
}

TEST(BizPacker, KeepsToTheFormatsLimits) {
  TBiz2Packer packer;
  EXPECT_THROW(packer.EndPack(), std::logic_error);
  packer.BeginPack();
  // With the unnamed first dataset this asks for 40, of which 32 are kept. Index 31 is therefore
  // the one made with i = 31, and it also receives the field added below.
  for (int i = 1; i < 40; ++i) packer.NewDataset(std::string(40, 'd'), i);
  EXPECT_EQ(ErrorOf([&] { packer.AddField("c", BizType::kChar, 0, 1); }), "Not support field type \"C\".");
  // The cut falls inside the first multi-byte character, which is then dropped whole.
  packer.AddIntField(std::string(63, 'f') + "撤补");
  packer.NewRow();
  // Once a second row has begun, the set of fields is fixed.
  EXPECT_THROW(packer.AddIntField("late"), std::logic_error);
  packer.EndPack();

  TBiz2Unpacker reader(packer.GetBuffer());
  ASSERT_EQ(reader.GetDatasetCount(), 32);
  reader.SelectDataset(31);
  EXPECT_EQ(reader.GetName(), std::string(32, 'd'));
  EXPECT_EQ(reader.GetReturnCode(), 31);
  EXPECT_EQ(reader.FieldByKey(0)->GetName(), std::string(63, 'f')) << "a character is not split";
}

TEST(BizUnpacker, ReadsDatasetsAndFields) {
  TBiz2Unpacker reader(kSample);
  EXPECT_EQ(reader.GetReturnCode(), -7);
  EXPECT_TRUE(reader.Bof() && reader.Eof());

  reader.SelectDataset("orders");
  // An unknown name, here one that differs only in case, leaves the selection where it was.
  reader.SelectDataset("Orders");
  EXPECT_EQ(reader.GetReturnCode(), 9);
  EXPECT_EQ(reader.FieldByKey("id")->GetValue(), BizValue(5));
  EXPECT_EQ(reader.FieldByKey("price")->GetValue(), BizValue(3.14));
  EXPECT_EQ(reader.FieldByKey(2)->GetValue(), BizValue("撤补"));
  EXPECT_EQ(reader.FieldByKey("blob")->GetValue(), BizValue(BizBytes{'a', '\0', 'b'}));
  // Unlike the packer, the reader answers an unknown key with an empty field of index -1, as long
  // as a dataset is selected.
  EXPECT_EQ(reader.FieldByKey("absent")->GetIndex(), -1);
  EXPECT_EQ(reader.FieldByKey(-1)->GetValue(), BizValue(""));
  reader.Next();
  EXPECT_EQ(reader.FieldByKey("blob")->GetValue(), BizValue());

  // Two fields share the name n, and the name finds the first. 4294967295 wraps to -1, the
  // character value is itself a NUL, and x read as a float gives 0. The header counts one dataset,
  // so the second is ignored.
  reader.Open(Packet(
      1, Dataset("", 3, 1, Field("n", 'I', 20) + Field("c", 'C', 1) + Field("n", 'F', 24) + "4294967295\0\0\0x\0"s) +
             Dataset("uncounted", 0, 0, "")));
  ASSERT_EQ(reader.GetDatasetCount(), 1);
  EXPECT_EQ(reader.FieldByKey("n")->GetValue(), BizValue(-1));
  EXPECT_EQ(reader.FieldByKey("c")->GetValue(), BizValue("\0"s));
  EXPECT_EQ(reader.FieldByKey(2)->GetValue(), BizValue(0.0));
}

TEST(BizUnpacker, MovesWithinTheRows) {
  TBiz2Unpacker reader(Packet(1, Dataset("", 1, 3, Field("f", 'S', 1) + "a\0b\0c\0"s)));
  // Writes the position as text: < for Bof, the zero-based row, its value, and > for Eof. The
  // flags show that a move tried to pass an end, not merely that the row is the first or last, so
  // Last gives 2c and a further Next gives 2c>.
  const auto after = [&](auto move, auto... count) {
    (reader.*move)(count...);
    return StrCat(reader.Bof() ? "<" : "", reader.RecNo(), reader.FieldByKey(0)->AsString(), reader.Eof() ? ">" : "");
  };
  EXPECT_EQ(after(&TBiz2Unpacker::Prior), "<0a");
  EXPECT_EQ(after(&TBiz2Unpacker::Next), "1b");
  // From row 1, adding the largest 32-bit integer would overflow if the move were not limited
  // first.
  EXPECT_EQ(after(&TBiz2Unpacker::MoveBy, kMax), "2c>");
  EXPECT_EQ(after(&TBiz2Unpacker::MoveBy, 0), "2c>");
  EXPECT_EQ(after(&TBiz2Unpacker::Last), "2c");
  EXPECT_EQ(after(&TBiz2Unpacker::Next), "2c>");
  EXPECT_EQ(after(&TBiz2Unpacker::MoveBy, -5), "<0a");
  EXPECT_EQ(after(&TBiz2Unpacker::MoveTo, 1), "1b");
}

TEST(BizUnpacker, FindsNothingBehindABadHeader) {
  TBiz2Unpacker reader(kSample);
  for (const std::string& packet :
       {""s, "\x21\x01"s, '\x20' + kSample.substr(1), '\x30' + kSample.substr(1), "\x21\x02\xFF" + kSample.substr(3)}) {
    // The same reader is opened again each time, so datasets from the packet before must not
    // linger.
    reader.Open(packet);
    EXPECT_EQ(reader.GetDatasetCount(), 0) << ToHex(packet);
    EXPECT_EQ(reader.GetReturnCode(), -1);
    EXPECT_EQ(reader.FieldByKey(0), nullptr);
  }
}

TEST(BizUnpacker, StopsAtAFaultAndKeepsWhatCameBefore) {
  const std::string text = Field("f", 'S', 1) + "a\0"s;
  // In the wrapping case, 4 fields times 2^30 rows is 2^32, which would look like 0 values in 32
  // bits.
  const std::pair<const char*, std::string> cases[] = {
      {"negative field count", Dataset("", -1, 1, text)},
      {"huge field count", Dataset("", kMax, 1, text)},
      {"negative row count", Dataset("", 1, -1, text)},
      {"huge row count", Dataset("", 1, kMax, text)},
      {"rows without fields", Dataset("", 0, kMax, "")},
      {"value count that wraps", Dataset("", 4, 1 << 30, kOrderFields)},
      {"negative data length", '\0' + Int(0) + Int(0) + Int(-16) + Int(0)},
      {"huge data length", '\0' + Int(0) + Int(0) + Int(kMax) + Int(0)},
      {"negative raw length", Dataset("", 1, 1, Field("f", 'R', 9) + Int(-5) + '\0')},
      {"huge raw length", Dataset("", 1, 1, Field("f", 'R', kMax) + Int(kMax) + '\0')},
      {"raw value over its width", Dataset("", 1, 1, Field("f", 'R', 1) + Int(2) + "ab\0"s)},
      {"text that runs into the next dataset", Dataset("", 1, 1, Field("f", 'S', 1) + 'a')},
      {"bytes left over", Dataset("", 1, 1, text + 'x')},
  };
  for (const auto& [fault, dataset] : cases) {
    // The damaged dataset sits between two sound ones. Only the first may be counted, since after
    // a fault the start of the next cannot be relied on.
    const TBiz2Unpacker reader(Packet(3, Dataset("sound", 1, 1, text) + dataset + Dataset("", 1, 1, text)));
    EXPECT_EQ(reader.GetDatasetCount(), 1) << fault;
    EXPECT_EQ(reader.GetName(), "sound") << fault;
  }
}

// Under the sanitizers this also shows that no byte outside the packet is read.
TEST(BizUnpacker, WithstandsDamageAtEveryByte) {
  for (std::size_t at = 0; at < kSample.size(); ++at) {
    // Every cut removes at least the last byte of the second dataset, so two can never be
    // complete.
    EXPECT_LT(TBiz2Unpacker(kSample.substr(0, at)).GetDatasetCount(), 2);
    for (const char byte : {'\0', '\x01', '\x7F', '\xFF', 'R', 'C'}) {
      TBiz2Unpacker reader(std::string(kSample).replace(at, 1, 1, byte));
      reader.SelectDataset(1);
      std::int32_t rows = 0;
      // Whatever the damage, walking to Eof must meet exactly as many rows as the reader reports.
      for (; !reader.Eof(); reader.Next()) ++rows;
      EXPECT_EQ(rows, reader.GetRowCount());
    }
  }
}

}  // namespace
}  // namespace reentrust
