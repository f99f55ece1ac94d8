/*
 * Works out how much of an order to entrust again, and whether that is too little to send.
 * GetEntrustUnitAmount looks up the direction, the security and its type, then ForSecurity takes
 * the requested amount and applies a trading unit, a minimum, or neither. A result with too_small
 * filled carries the reason for the refusal. Comparisons go through AmountGreater and AtLeast,
 * because the amounts are doubles.
 */
#include "engine/rules/amount.h"

#include <algorithm>
#include <cmath>

namespace reentrust {
namespace {

constexpr std::string_view kRowTag = "[GetEntrustUnitAmount][l_reentrust_serial_no:";

// No amount has more than a few decimals, so what lies beyond the sixth is left by the arithmetic.
double WithoutNoise(double amount) { return std::round(amount * 1e6) / 1e6; }

// For other types l_re_entrust_amount is a target, from which the dealt part is taken: target
// 1000, entrusted 800 and cancelled 300 give 1000 - 500 = 500. The result is negative when more
// than the target was dealt.
double RequestedAmount(const TEntrustData& row) {
  if (row.c_amount_type == "0") return row.l_cancel_amount;
  if (row.c_amount_type == "1") return row.l_re_entrust_amount;
  const double dealt = row.l_entrust_amount - row.l_cancel_amount;
  return WithoutNoise(row.l_re_entrust_amount - dealt);
}

bool AtLeast(double x, double y) {
  // The tolerance is relative, with a floor of 1e-12: near 100, x may fall short by about 1e-10.
  return AmountGreater(x, y) || std::abs(x - y) <= std::max(std::min(std::abs(x), std::abs(y)) * 1e-12, 1e-12);
}

// The quotient of an exact multiple may fall just short of a whole number: by more, the larger it is.
double Align(double amount, double unit) {
  if (!AmountGreater(unit, 0)) return amount;
  const double units = amount / unit;
  // For 0.3 by 0.1 the quotient is 2.9999999999999996, which floor alone would make 2. The margin
  // gives 3, and WithoutNoise turns 0.30000000000000004 back into 0.3.
  return WithoutNoise(std::floor(units + std::max(1e-8, units * 1e-15)) * unit);
}

std::string BelowUnit(double requested, double unit) {
  return StrCat("待补单数量[", requested, "]小于最小买卖单位[", unit, "]，无需补单!");
}

UnitAmount Unaligned(double requested) {
  if (requested < 0) return {requested, BelowUnit(requested, 1)};
  return {requested};
}

UnitAmount ByUnit(double requested, double unit) {
  const double amount = Align(requested, unit);
  // With a unit of 100, a request for 250 becomes 200, and one for 80 becomes 0 and is refused.
  if (!AmountGreater(amount, 0) || AmountGreater(unit, amount)) return {amount, BelowUnit(requested, unit)};
  return {amount};
}

UnitAmount ByMinimum(double requested, double unit, double minimum) {
  const bool has_minimum = AmountGreater(minimum, 0);
  const double amount = has_minimum && AtLeast(requested, minimum) ? Align(requested, unit) : requested;
  // Checked again after the rounding, which can undercut the minimum: 280 with unit 100 and
  // minimum 250 becomes 200 and is refused. Without a positive minimum the amount is not rounded
  // at all.
  if (has_minimum ? AtLeast(amount, minimum) : !AmountGreater(minimum, amount)) return {amount};
  return {amount, StrCat("待补单数量[", amount, "]小于最低数量限额[", minimum, "]，无需补单!")};
}

// These sales may be for any amount, odd lots included.
bool IsExemptFromUnit(const TEntrustData& row, const TStockInfo& stock) {
  if (row.c_market_no == "1") return row.c_entrust_direction == "2" && InSet(stock.cAssetClass, ",2,4,");
  return row.c_market_no == "2" && InSet(row.c_entrust_direction, ",2,4,") && InSet(stock.cAssetClass, ",2,3,4,");
}

template <typename Data>
const Data* LookUp(const TStrOrderList<Data>& list, std::string_view list_name, const std::string& key, TaskLog& log) {
  const Data* data = list.Find(key);
  if (!data) log.WriteErrorLog(list_name, "没找到[", key, "]的记录");
  return data;
}

UnitAmount ForSecurity(const TEntrustData& row, const TStockInfo& stock, std::string_view side, TaskLog& log) {
  const std::int32_t serial = row.l_reentrust_serial_no;
  const double requested = RequestedAmount(row);
  const double unit = side == "1" ? stock.dBuyUnit : side == "2" ? stock.dSaleUnit : 1;
  log.WriteDetailLog(kRowTag, serial, "][dBuyUnit:", stock.dBuyUnit, "][dSaleUnit:", stock.dSaleUnit, "]");
  log.WriteDetailLog(kRowTag, serial, "][cStockDirection:", side, "][dUnitAmount:", unit,
                     "][cAssetClass:", stock.cAssetClass, "][dCurEntustAmount:", requested, "]");

  const bool by_minimum = stock.cStockProperty == "1";
  const double minimum = row.c_price_type == "0" ? stock.ddownamount : stock.ddownamountsj;
  if (by_minimum) log.WriteDetailLog("[GetEntrustUnitAmount] 最低数量限额为:", minimum);
  // Exemption overrides both the unit and the minimum; only a negative amount is still refused.
  if (IsExemptFromUnit(row, stock)) return Unaligned(requested);

  const UnitAmount result = by_minimum ? ByMinimum(requested, unit, minimum) : ByUnit(requested, unit);
  if (!by_minimum || result.too_small || !AmountGreater(minimum, 0)) {
    log.WriteDetailLog(kRowTag, serial, "]处理[dCurEntustAmount:", result.amount, "]");
  }
  return result;
}

}  // namespace

UnitAmount GetEntrustUnitAmount(const TEntrustData& row, const ReferenceData& reference, TaskLog& log) {
  log.WriteDetailLog("[GetEntrustUnitAmount]进入，", row);
  const auto key = [&](std::string_view code) { return MarketKey(row.c_market_no, code); };
  const auto* direction =
      LookUp(reference.FEntrustDirectionList, "FEntrustDirectionList", key(row.c_entrust_direction), log);
  const auto* stock =
      direction ? LookUp(reference.FStockInfoList, "FStockInfoList", key(row.vc_report_code), log) : nullptr;
  // The type record need only exist; nothing is read from it. If any of the three lookups fails,
  // the requested amount goes through unrounded.
  if (!stock || !LookUp(reference.FStockTypeList, "FStockTypeList", key(stock->cStockType), log)) {
    return Unaligned(RequestedAmount(row));
  }

  const UnitAmount result = ForSecurity(row, *stock, direction->cStockDirection, log);
  if (!result.too_small) {
    log.WriteDetailLog("[GetEntrustUnitAmount]处理结束，[l_reentrust_serial_no:", row.l_reentrust_serial_no,
                       "][dCurEntustAmount:", result.amount, "]");
  }
  return result;
}

// The margin depends on x: 100.000005 is greater than 100, but 5.000005 is not greater than 5.
bool AmountGreater(double x, double y) { return x - y > (x > 10 ? 1e-9 : 1e-5); }

}  // namespace reentrust
