// The library's reader of packed result sets. Here a result set is the first dataset of a binary business packet.
#include "middleware/biz_packet/unpacker.h"
#include "middleware/messaging/sdk.h"

namespace reentrust::sim {
namespace {

// Wraps an unpacker that keeps the current row; the getters read from that row, and Rewind and
// Advance move it. Text and bytes are returned as pointers into one shared buffer, so each such
// call ends the life of the pointer that the one before it returned.
class ResultSet final : public ReferenceCounted<IZ4UnPacker> {
 public:
  explicit ResultSet(std::string_view packed) : packet_(packed) {}

  bool IsReadable() const { return packet_.GetDatasetCount() > 0; }

  int32_t FieldCount() override { return packet_.GetFieldCount(); }
  const char* FieldName(int32_t column) override { return Field(column).GetName().c_str(); }
  char FieldKind(int32_t column) override { return static_cast<char>(Field(column).GetFieldType()); }
  int32_t FieldScale(int32_t column) override { return Field(column).GetScale(); }
  int32_t FieldWidth(int32_t column) override { return Field(column).GetWidth(); }

  const char* TextAt(int32_t column) override { return Hold(column); }
  const char* TextOf(const char* name) override { return Hold(name); }
  double DoubleAt(int32_t column) override { return Field(column).AsFloat(); }
  int32_t IntegerAt(int32_t column) override { return Field(column).AsInteger(); }

  const void* BytesOf(const char* name, int32_t* length) override {
    // Hold must run first, since the length is taken from the buffer that it fills. The caller
    // needs that length because the bytes may include zeros.
    const char* bytes = Hold(name);
    *length = static_cast<int32_t>(held_.size());
    return bytes;
  }

  int32_t RowTotal() override { return packet_.GetRowCount(); }
  void Rewind() override { packet_.First(); }
  void Advance() override { packet_.Next(); }
  int32_t AtEnd() override { return packet_.Eof() ? 1 : 0; }

 private:
  // A key is either a column number or a name, so one lookup serves both kinds of getter.
  const TBizField& Field(BizKey key) const { return *packet_.FieldByKey(key); }

  const char* Hold(BizKey key) {
    held_ = Field(key).AsString();
    return held_.c_str();
  }

  TBiz2Unpacker packet_;
  std::string held_;  // the value that was returned last
};

}  // namespace

REENTRUST_EXPORT IZ4UnPacker* NewUnPacker(const void* data, int32_t length) {
  // The reference frees the reader if the packet has no dataset, and the caller gets null.
  // Otherwise release passes the ownership to the caller.
  SdkRef<ResultSet> reader(new ResultSet(sdk::Bytes(data, length)));
  return reader->IsReadable() ? reader.release() : nullptr;
}

}  // namespace reentrust::sim
