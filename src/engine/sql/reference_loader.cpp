/*
 * Refills the task's lists of stock types, entrust directions and securities from the database.
 * The three public functions differ only in statement, key column, target list and reader
 * function; Load does the shared work of querying, clearing and adding. The readers fetch columns
 * by name, so a column renamed in a statement must be renamed here too.
 */
#include "engine/sql/reference_loader.h"

#include "engine/sql/statements.h"

namespace reentrust {
namespace {

// A cursor over the result: Load moves `row` forward and passes the same object to the reader each
// time. It holds the result by reference and must not outlive it.
struct Record {
  const db::ResultSet& result;
  std::size_t row;

  std::string Text(std::string_view column) const { return result.At(row, column).AsString(); }
  double Number(std::string_view column) const { return result.At(row, column).AsFloat(); }
  std::int32_t Integer(std::string_view column) const { return result.At(row, column).AsInteger(); }
};

// Each entry is stored under its market together with the value of `key_column`, since the same
// code can occur in several markets. `Data` is deduced from both the list and the reader, so a
// mismatched pair does not compile.
template <typename Data>
void Load(DbSession& db, std::string_view statement, std::string_view key_column, TStrOrderList<Data>& list,
          Data (*read)(const Record&, TaskLog&)) {
  const db::ResultSet result = db.connection().Query(statement);
  // Cleared only after the query has returned, so a failed query leaves the old list in place.
  list.Clear();
  for (Record record{result, 0}; record.row < result.RowCount(); ++record.row) {
    list.Add(MarketKey(record.Text("c_market_no"), record.Text(key_column)), read(record, db.task().log));
  }
}

// The names are those that kStockTypes gives its columns. Several of them are aliases of nvl
// expressions, and the expressions left without an alias there are not read. The initializers have
// to keep the order in which TStockType declares its members, as C++ requires of designated
// initializers.
TStockType ReadStockType(const Record& record, TaskLog& log) {
  const TStockType type{
      .cStockType = record.Text("c_stock_type"),
      .cMarketNo = record.Text("c_market_no"),
      .cAssetClass = record.Text("c_asset_class"),
      .sStocktypeName = record.Text("vc_stocktype_name"),
      .cFundFrozenClass = record.Text("c_fund_frozen_class"),
      .iAmountPerHand = record.Integer("l_amount_per_hand"),
      .dBuyUnit = record.Number("l_buy_unit"),
      .dSaleUnit = record.Number("l_sale_unit"),
      .dFaceValues = record.Number("en_face_values"),
      .dMindifferencePrice = record.Number("en_mindifference_price"),
      .sEntrustRight = record.Text("vc_entrust_right"),
      .sEntrustClass = record.Text("vc_entrust_class"),
      .cReportUnit = record.Text("c_report_unit"),
      .cDefaultPrice = record.Text("c_default_price"),
      .cUnitControlType = record.Text("c_unit_control_type"),
  };
  log.WriteTraceLog("加载证券类别：[cMarketNo=", type.cMarketNo, "][cStockType=", type.cStockType,
                    "][cAssetClass= ", type.cAssetClass, "][sStocktypeName= ", type.sStocktypeName,
                    "][cFundFrozenClass= ", type.cFundFrozenClass, "][iAmountPerHand= ", type.iAmountPerHand,
                    "][dBuyUnit= ", type.dBuyUnit, "][dSaleUnit= ", type.dSaleUnit, "][dFaceValues= ", type.dFaceValues,
                    "][dMindifferencePrice= ", type.dMindifferencePrice, "][sEntrustRight= ", type.sEntrustRight,
                    "][sEntrustClass= ", type.sEntrustClass, "][cReportUnit= ", type.cReportUnit,
                    "][cDefaultPrice= ", type.cDefaultPrice, "][cUnitControlType= ", type.cUnitControlType, "]");
  return type;
}

// Reads five of the columns that kEntrustDirections selects. vc_busin_flag is found by name only
// because the statement gives its nvl expression that alias.
TEntrustDirection ReadEntrustDirection(const Record& record, TaskLog& log) {
  const TEntrustDirection direction{
      .cMarketNo = record.Text("c_market_no"),
      .sEntrustDirection = record.Text("c_entrust_direction"),
      .cStockDirection = record.Text("c_stock_direction"),
      .cFundDirection = record.Text("c_fund_direction"),
      .sBusinFlag = record.Text("vc_busin_flag"),
  };
  log.WriteTraceLog("加载委托方向信息:[cMarketNo=", direction.cMarketNo,
                    "][sEntrustDirection=", direction.sEntrustDirection,
                    "][cStockDirection=", direction.cStockDirection, "][cFundDirection=", direction.cFundDirection,
                    "][sBusinFlag=", direction.sBusinFlag, "]");
  return direction;
}

// The units and the lower limits come from kStockInfo without nvl, unlike the units of a stock
// type, so a null there reaches the field conversion as it is.
TStockInfo ReadStockInfo(const Record& record, TaskLog& log) {
  const TStockInfo stock{
      .cMarketNo = record.Text("c_market_no"),
      .sReportCode = record.Text("vc_Report_Code"),
      .sInterCode = record.Text("vc_Inter_Code"),
      .dBuyUnit = record.Number("l_buy_unit"),
      .dSaleUnit = record.Number("l_sale_unit"),
      .cStockType = record.Text("c_stock_type"),
      .cAssetClass = record.Text("c_asset_class"),
      .cStockProperty = record.Text("C_STOCK_PROPERTY"),
      .ddownamount = record.Number("l_downlimited_amount"),
      .ddownamountsj = record.Number("L_DOWNLIMITED_AMOUNT_SJ"),
  };
  log.WriteTraceLog("增加证券信息：[cStockType=", stock.cStockType, "][cMarketNo=", stock.cMarketNo,
                    "][sReportCode=", stock.sReportCode, "][sInterCode=", stock.sInterCode,
                    "][cStockProperty=", stock.cStockProperty, "][ddownamount=", stock.ddownamount,
                    "][ddownamountsj=", stock.ddownamountsj, "][dBuyUnit=", stock.dBuyUnit,
                    "][dSaleUnit=", stock.dSaleUnit, "][cAssetClass=", stock.cAssetClass, "]");
  return stock;
}

}  // namespace

// The key is market plus stock type, so one type may have different units in different markets.
void LoadStockType(DbSession& db) {
  Load(db, sql::kStockTypes, "c_stock_type", db.task().reference.FStockTypeList, ReadStockType);
}

void LoadEntrustDirection(DbSession& db) {
  Load(db, sql::kEntrustDirections, "c_entrust_direction", db.task().reference.FEntrustDirectionList,
       ReadEntrustDirection);
}

// The key uses vc_Report_Code while the statement sorts by vc_Inter_Code. When two securities of
// one market share a report code, the one whose inter code sorts first is therefore the one that
// counts.
void LoadStockInfo(DbSession& db) {
  Load(db, sql::kStockInfo, "vc_Report_Code", db.task().reference.FStockInfoList, ReadStockInfo);
}

}  // namespace reentrust
