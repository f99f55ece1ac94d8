// Which service a row goes to.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/model/entrust_data.h"

namespace reentrust {

enum class DealKind : std::uint8_t {
  STKOPT_ENTR = 0,
  FUTOPT_ENTR = 1,
  FUTURE_ENTR = 2,
  MLT_ENTR_NORMAL = 3,
  MLT_ENTR_COMMODITY = 4,
  CMMTFTR_ENTR = 5,
  SINGLE_ENTR = 6,
  MLT_ENTR_HKBSK = 7,
  FINSEC_ENTR = 8,
};

// In a text, a kind is its number.
void AppendText(std::string& out, DealKind kind);

// All that the classifiers look at.
struct OrderTraits {
  std::string_view market;
  std::string_view busin_class;
  std::string_view direction;
  std::string_view launch_flag;
  std::string_view combination_flag;
  std::string_view sys70013;
};

OrderTraits TraitsOf(const TEntrustData& row, std::string_view sys70013);

// The path that an order takes: one of the three baskets, the combination path, or alone (SINGLE_ENTR, FINSEC_ENTR).
DealKind JudgeCallSvc(const OrderTraits& order);

// The kind of an order that is sent alone. It may be one without a single-order service.
DealKind JudgeSingleService(const OrderTraits& order);

// Nothing for the baskets and the combination path.
std::optional<std::string> GetSingleSvcName(DealKind kind);

std::string GetBasketSvcName(DealKind kind);

// What the texts call a basket of this kind.
std::string_view BasketLabel(DealKind kind);

// The monitor's iSvcId for a path.
std::int32_t MonitorSvcId(DealKind kind);

bool IsCommodityMarket(std::string_view market);

}  // namespace reentrust
