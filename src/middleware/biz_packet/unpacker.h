#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "middleware/biz_packet/dataset.h"
#include "middleware/biz_packet/format.h"

namespace reentrust {

// Reads a binary business packet. Datasets and fields are valid until the next Open. One thread at a time.
class TBiz2Unpacker {
 public:
  explicit TBiz2Unpacker(std::string_view packet = {}) { Open(packet); }
  TBiz2Unpacker(const TBiz2Unpacker&) = delete;
  TBiz2Unpacker& operator=(const TBiz2Unpacker&) = delete;

  // Reads a copy of `packet` and selects its first dataset. Any bytes will do: reading stops at the first fault and
  // keeps the datasets before it, in time and memory linear in the packet's size.
  void Open(std::string_view packet);

  std::uint8_t GetVersion() const { return biz_format::kVersion; }
  std::int32_t GetDatasetCount() const { return static_cast<std::int32_t>(datasets_.size()); }

  // Null when there is no such dataset.
  TBizDataset* DatasetByKey(BizKey key) { return FindByKey(datasets_, key); }

  // Makes a dataset the current one, at its first row. Does nothing when there is no such dataset.
  void SelectDataset(BizKey key);

  // The rest act on the current dataset. Without one they see an empty table with return code -1, and FieldByKey gives
  // null.
  const std::string& GetName() const { return current_->GetName(); }
  std::int32_t GetFieldCount() const { return current_->GetFieldCount(); }
  std::int32_t GetRowCount() const { return current_->GetRowCount(); }
  std::int32_t GetReturnCode() const { return current_->GetReturnCode(); }
  const TBizField* FieldByKey(BizKey key) const { return current_ == &none_ ? nullptr : &current_->FieldByKey(key); }
  bool FieldExists(std::string_view name) const { return current_->FieldExists(name); }
  bool Bof() const { return current_->Bof(); }
  bool Eof() const { return current_->Eof(); }
  std::int32_t RecNo() const { return current_->RecNo(); }
  void MoveBy(std::int32_t count) { current_->MoveBy(count); }
  void MoveTo(std::int32_t rec_no) { current_->MoveTo(rec_no); }
  void First() { current_->First(); }
  void Last() { current_->Last(); }
  void Next() { current_->Next(); }
  void Prior() { current_->Prior(); }

 private:
  std::string packet_;
  std::vector<TBizDataset> datasets_;
  TBizDataset none_{"", -1, -1, {}, 0, {}};
  TBizDataset* current_ = &none_;
};

}  // namespace reentrust
