/*
 * Sorts an order into a DealKind by a few text codes, then turns that kind into a service name, a
 * basket label or a monitor id. TraitsOf gathers the codes from a row, and the two judges read
 * them through the same small predicates but test them in different orders. In both judges the
 * first match wins, so moving a test changes where orders go.
 */
#include "engine/rules/classify.h"

#include "engine/model/monitor_message.h"
#include "support/text.h"

namespace reentrust {
namespace {

using enum DealKind;

bool OnStockExchange(const OrderTraits& order) { return order.market == "1" || order.market == "2"; }

bool OnOptionExchange(const OrderTraits& order) {
  return order.market == "3" || order.market == "4" || order.market == "9";
}

bool OnFuturesExchange(const OrderTraits& order) { return InSet(order.market, ",3,4,7,9,k,"); }

bool IsOption(const OrderTraits& order) { return order.busin_class == "r" && InSet(order.direction, ",V,W,X,Y,"); }

bool IsSpot(const OrderTraits& order, std::string_view directions) {
  return order.busin_class == "1" && InSet(order.direction, directions);
}

bool IsMargin(const OrderTraits& order) {
  return OnStockExchange(order) && order.busin_class == "x" && InSet(order.direction, ",1,2,3,4,{,},[,],");
}

bool IsLaunchedAsBasket(const OrderTraits& order) { return order.launch_flag == "D" && order.sys70013 == "1"; }

DealKind FuturesBasket(const OrderTraits& order) {
  return IsCommodityMarket(order.market) ? MLT_ENTR_COMMODITY : MLT_ENTR_NORMAL;
}

}  // namespace

// The cast to int selects the overload for numbers; without it the call would resolve to this same
// function and recurse.
void AppendText(std::string& out, DealKind kind) { AppendText(out, static_cast<int>(kind)); }

// The fields are filled by position and share one type, so two swapped values would still compile.
// They are views, so the traits must not outlive the text they point to.
OrderTraits TraitsOf(const TEntrustData& row, std::string_view sys70013) {
  return {row.c_market_no, row.c_busin_class, row.c_entrust_direction, row.c_launch_flag, row.c_is_cmmiftr, sys70013};
}

DealKind JudgeCallSvc(const OrderTraits& order) {
  // Options come before futures because both tests cover markets 3, 4, 7 and 9. Market "3" with
  // class "r" and direction "V" gives MLT_ENTR_NORMAL here, where FuturesBasket would give
  // MLT_ENTR_COMMODITY.
  if (IsOption(order) && (OnStockExchange(order) || order.market == "7" || OnOptionExchange(order))) {
    return MLT_ENTR_NORMAL;
  }
  if (OnStockExchange(order) && IsSpot(order, ",1,2,3,4,")) return MLT_ENTR_NORMAL;
  if ((order.market == "n" || order.market == "o") && IsSpot(order, ",1,2,")) return MLT_ENTR_HKBSK;
  if (OnStockExchange(order) && IsSpot(order, ",5,6,")) return SINGLE_ENTR;
  if (IsLaunchedAsBasket(order)) return MLT_ENTR_NORMAL;
  if (IsMargin(order)) return FINSEC_ENTR;
  if (OnFuturesExchange(order)) return order.combination_flag == "1" ? CMMTFTR_ENTR : FuturesBasket(order);
  return SINGLE_ENTR;
}

DealKind JudgeSingleService(const OrderTraits& order) {
  if (OnStockExchange(order) && IsOption(order)) return STKOPT_ENTR;
  if (order.market == "7" && IsOption(order)) return FUTOPT_ENTR;
  if (OnStockExchange(order) && IsSpot(order, ",1,2,3,4,")) return SINGLE_ENTR;
  // Margin is tested before the basket launch here, but after it in JudgeCallSvc, so a margin
  // order launched as a basket is FINSEC_ENTR here and MLT_ENTR_NORMAL there.
  if (IsMargin(order)) return FINSEC_ENTR;
  if (IsLaunchedAsBasket(order)) return CMMTFTR_ENTR;
  if (OnOptionExchange(order) && IsOption(order)) return MLT_ENTR_NORMAL;
  if (!OnFuturesExchange(order)) return SINGLE_ENTR;
  if (order.combination_flag == "1") return CMMTFTR_ENTR;
  return order.combination_flag == "2" ? FuturesBasket(order) : FUTURE_ENTR;
}

std::optional<std::string> GetSingleSvcName(DealKind kind) {
  switch (kind) {
    case STKOPT_ENTR:
      return "svc_stkopt_entr";
    case FUTOPT_ENTR:
      return "svc_futopt_entr";
    case FUTURE_ENTR:
      return "svc_future_entr";
    case SINGLE_ENTR:
      return "svc_single_entr";
    case FINSEC_ENTR:
      return "svc_finsec_entr";
    default:
      return std::nullopt;
  }
}

std::string GetBasketSvcName(DealKind kind) { return kind == MLT_ENTR_HKBSK ? "svc_hkbsk_entr" : "svc_mlt_entr"; }

std::string_view BasketLabel(DealKind kind) {
  if (kind == MLT_ENTR_COMMODITY) return "商品期货/期权";
  return kind == MLT_ENTR_HKBSK ? "港股通" : "非商品期货/期权";
}

std::int32_t MonitorSvcId(DealKind kind) {
  // The combination path has no single service name either, so without this test it would fall
  // through to the basket id.
  if (kind == CMMTFTR_ENTR) return kArbitrageSvcId;
  return GetSingleSvcName(kind) ? kSingleSvcId : kBasketSvcId;
}

bool IsCommodityMarket(std::string_view market) { return InSet(market, ",3,4,9,k,"); }

}  // namespace reentrust
