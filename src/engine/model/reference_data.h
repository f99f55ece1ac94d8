// The reference tables behind the amount rule. Thread 1 fills them before the others start; then they are only read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "support/order_list.h"

namespace reentrust {

struct TStockType {
  std::string cStockType;
  std::string cMarketNo;
  std::string cAssetClass;
  std::string sStocktypeName;
  std::string cFundFrozenClass;
  std::int32_t iAmountPerHand = 0;
  double dBuyUnit = 0;
  double dSaleUnit = 0;
  double dFaceValues = 0;
  double dMindifferencePrice = 0;
  std::string sEntrustRight;
  std::string sEntrustClass;
  std::string cReportUnit;
  std::string cDefaultPrice;
  std::string cUnitControlType;
};

struct TEntrustDirection {
  std::string cMarketNo;
  std::string sEntrustDirection;
  std::string cStockDirection;  // "1" buys, "2" sells
  std::string cFundDirection;
  std::string sBusinFlag;
};

struct TStockInfo {
  std::string cMarketNo;
  std::string sReportCode;
  std::string sInterCode;
  double dBuyUnit = 0;
  double dSaleUnit = 0;
  std::string cStockType;
  std::string cAssetClass;
  std::string cStockProperty;  // "1" when a minimum quantity applies
  double ddownamount = 0;      // the minimum for price type "0"
  double ddownamountsj = 0;    // the minimum for any other
};

// Each list is keyed by MarketKey.
struct ReferenceData {
  TStrOrderList<TStockType> FStockTypeList;                // by security type
  TStrOrderList<TEntrustDirection> FEntrustDirectionList;  // by direction
  TStrOrderList<TStockInfo> FStockInfoList;                // by report code
};

inline std::string MarketKey(std::string_view market_no, std::string_view code) { return StrCat(market_no, '-', code); }

}  // namespace reentrust
