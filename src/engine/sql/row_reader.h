#pragma once

#include <vector>

#include "database/result_set.h"
#include "engine/model/row_fields.h"

namespace reentrust {

// Makes rows of the records of one result. The columns are looked up once, not for each record.
class RowReader {
 public:
  // `query` says which statement gave the result: kOrderQuery, kCombinationQuery or kLegQuery. Throws db::Error when a
  // column is missing.
  RowReader(const db::ResultSet& result, unsigned query);

  // Throws db::ConversionError, which names the column.
  TEntrustData Read(std::size_t record) const;

 private:
  void ReadColumns(TEntrustData& row, std::size_t record) const;
  void ReadStrategy(TEntrustData& row, std::size_t record) const;

  const db::ResultSet& result_;
  unsigned query_;
  std::vector<std::pair<const RowField*, std::size_t>> columns_;
  std::vector<std::size_t> strategy_columns_;
};

}  // namespace reentrust
