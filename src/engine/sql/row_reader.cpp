/*
 * Fills TEntrustData from a record by way of the RowFields table, which ties a column name to a
 * member and to the queries that select it. Values that the statement does not supply are set in
 * Read, according to the query.
 */
#include "engine/sql/row_reader.h"

#include "support/text.h"

namespace reentrust {
namespace {

constexpr int kStrategyParameters = 24;

void Convert(const db::Field& field, std::integral auto& value) { value = field.AsInteger(); }
void Convert(const db::Field& field, double& value) { value = field.AsFloat(); }
void Convert(const db::Field& field, std::string& value) { value = field.AsString(); }

}  // namespace

// Keeps a reference to `result`, which must outlive the reader.
RowReader::RowReader(const db::ResultSet& result, unsigned query) : result_(result), query_(query) {
  for (const RowField& field : RowFields()) {
    // `queries` is a set of bits, so one field can belong to several queries.
    if (field.queries & query) columns_.emplace_back(&field, result.Column(field.column));
  }
  for (int i = 1; query == kOrderQuery && i <= kStrategyParameters; ++i) {
    strategy_columns_.push_back(result.Column(StrCat("VC_PARAMETER", i)));
  }
}

TEntrustData RowReader::Read(std::size_t record) const {
  TEntrustData row;
  ReadColumns(row, record);
  row.l_reentrust_flag = 1;
  row.l_query_time = platform::TickCount();
  if (query_ == kOrderQuery) {
    ReadStrategy(row, record);
    row.c_approve_flag = "1";
  } else if (query_ == kCombinationQuery) {
    row.c_close_direction = "0";
    if (row.c_busin_class == "k") row.c_special_flag = "4";
    if (row.c_busin_class == "z") row.c_special_flag = "5";
  }
  return row;
}

void RowReader::ReadColumns(TEntrustData& row, std::size_t record) const {
  for (const auto& [field, column] : columns_) {
    const db::Field value = result_.At(record, column);
    try {
      // The variant holds a pointer to a member, whose type selects the Convert overload.
      std::visit([&](auto member) { Convert(value, row.*member); }, field->member);
    } catch (const db::ConversionError& error) {
      throw db::ConversionError(
          StrCat("[l_reentrust_serial_no=", row.l_reentrust_serial_no, "]", field->column, ": ", error.what()));
    }
  }
}

// Joins the parameters in number order. An empty one keeps its place: "a", "" and "c" give "a||c"
// and "a;;c".
void RowReader::ReadStrategy(TEntrustData& row, std::size_t record) const {
  for (const std::size_t column : strategy_columns_) {
    const std::string value = result_.At(record, column).AsString();
    StrAppend(row.vc_strategy_parameter, value, '|');
    StrAppend(row.vc_mlt_strategy_parameter, value, ';');
  }
  // Drops the last separator. This needs at least one column, which only the order query provides.
  row.vc_strategy_parameter.pop_back();
  row.vc_mlt_strategy_parameter.pop_back();
}

}  // namespace reentrust
