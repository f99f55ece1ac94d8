/*
 * Checks how GetEntrustUnitAmount turns a row into an order amount or a refusal text. The fixture
 * fills the reference data with stocks that differ in unit and minimum, and Entered puts one code,
 * direction and request into the shared row. Fields that Entered does not set keep their values
 * between calls, so a test can vary the amount type or price type first.
 */
#include "engine/rules/amount.h"

#include <gtest/gtest.h>

#include "tests/common/fixtures.h"

namespace reentrust {
namespace {

class Amount : public testing::Test {
 protected:
  // Stocks are keyed by market and code, so "lot" in market 1 is found as "1-lot". Directions 1
  // and 2 select the buy and the sale unit; direction 5 maps to 0 and uses neither.
  Amount() {
    reference_.FStockTypeList.Add("1-s");
    reference_.FEntrustDirectionList.Add("1-1", {.cStockDirection = "1"});
    reference_.FEntrustDirectionList.Add("1-2", {.cStockDirection = "2"});
    reference_.FEntrustDirectionList.Add("1-5", {.cStockDirection = "0"});
    reference_.FStockInfoList.Add("1-lot", {.dBuyUnit = 100, .dSaleUnit = 10, .cStockType = "s"});
    reference_.FStockInfoList.Add("1-tenth", {.dBuyUnit = 0.1, .cStockType = "s"});
    reference_.FStockInfoList.Add("1-free", {.cStockType = "s"});
    reference_.FStockInfoList.Add("1-bond", {.dSaleUnit = 100, .cStockType = "s", .cAssetClass = "4"});
    reference_.FStockInfoList.Add("1-untyped", {.dBuyUnit = 100, .cStockType = "?"});
    for (const auto& [code, unit, minimum] : {std::tuple{"1-min", 100.0, 1000.0},
                                              {"1-odd", 100.0, 250.0},
                                              {"1-nounit", 0.0, 200.0},
                                              {"1-nomin", 100.0, 0.0}}) {
      reference_.FStockInfoList.Add(
          code,
          {.dBuyUnit = unit, .cStockType = "s", .cStockProperty = "1", .ddownamount = minimum, .ddownamountsj = 5000});
    }
    row_.c_market_no = "1";
    row_.c_price_type = "0";
    row_.c_amount_type = "1";
  }

  // Returns the refusal text if there is one and the amount otherwise, so one expected string
  // covers both results.
  std::string Entered(const char* code, const char* direction, double requested) {
    row_.vc_report_code = code;
    row_.c_entrust_direction = direction;
    row_.l_re_entrust_amount = requested;
    const UnitAmount result = GetEntrustUnitAmount(row_, reference_, log_);
    return result.too_small.value_or(StrCat(result.amount));
  }

  test::TempFolder folder_;
  // Uses folder_, which must therefore be declared before it.
  TaskLog log_{platform::PathToGbk(folder_.path()), 0};
  ReferenceData reference_;
  TEntrustData row_;
};

TEST_F(Amount, IsAlignedOrRefused) {
  // Amounts round down to the unit: buying 250 with unit 100 gives 200. In doubles 0.3 / 0.1 is
  // slightly below 3, so a plain floor would give 0.2, yet 199.9999 must still give 100. The
  // minimum applies before and after rounding: 999.5 is refused as entered, while 260 passes the
  // minimum of 250, becomes 200 and is then refused.
  const struct {
    const char *code, *direction;
    double requested;
    const char* expected;
  } cases[] = {
      {"lot", "1", 250, "200"},
      {"lot", "2", 255, "250"},
      {"lot", "5", 2.5, "2"},
      {"lot", "1", 50, "待补单数量[50]小于最小买卖单位[100]，无需补单!"},
      {"lot", "5", 5'000'000'000.5, "5000000000"},
      {"lot", "1", 199.9999, "100"},
      {"tenth", "1", 0.3, "0.3"},
      {"tenth", "1", 0.39, "0.3"},
      {"tenth", "1", 123'456'789.1, "123456789.1"},
      {"free", "1", 7.5, "7.5"},
      {"free", "1", 0, "待补单数量[0]小于最小买卖单位[0]，无需补单!"},
      {"bond", "2", 55, "55"},
      {"bond", "2", -5, "待补单数量[-5]小于最小买卖单位[1]，无需补单!"},
      {"min", "1", 1050, "1000"},
      {"min", "1", 1000, "1000"},
      {"min", "1", 999.5, "待补单数量[999.5]小于最低数量限额[1000]，无需补单!"},
      {"odd", "1", 260, "待补单数量[200]小于最低数量限额[250]，无需补单!"},
      {"odd", "1", 300, "300"},
      {"nounit", "1", 201, "201"},
      {"nomin", "1", 55, "55"},
      {"nomin", "1", -1, "待补单数量[-1]小于最低数量限额[0]，无需补单!"},
      {"unknown", "1", 55, "55"},
      {"untyped", "1", 55, "55"},
      {"lot", "9", -55, "待补单数量[-55]小于最小买卖单位[1]，无需补单!"},
  };
  for (const auto& [code, direction, requested, expected] : cases) {
    EXPECT_EQ(Entered(code, direction, requested), expected) << code << ' ' << requested;
  }
}

TEST_F(Amount, FollowsTheAmountTypeAndThePriceType) {
  row_.l_entrust_amount = 800;
  row_.l_cancel_amount = 500;
  row_.c_amount_type = "0";
  EXPECT_EQ(Entered("lot", "1", 1000), "500");
  row_.c_amount_type = "2";
  // Type 2 subtracts what was dealt: 1000 - (800 - 500) = 700.
  EXPECT_EQ(Entered("lot", "1", 1000), "700");
  row_.c_price_type = "a";
  // 2300 - 300 = 2000 would pass the minimum of 1000, but price type a is measured against the
  // other one, 5000.
  EXPECT_EQ(Entered("min", "1", 2300), "待补单数量[2000]小于最低数量限额[5000]，无需补单!");
}

TEST_F(Amount, LosesNoUnitToTheRoundingOfWhatWasDealt) {
  row_.c_amount_type = "2";
  row_.l_entrust_amount = 2936.17;
  row_.l_cancel_amount = 1666.44;
  // 5269.73 - (2936.17 - 1666.44) is exactly 4000 on paper; a result just below it in doubles
  // would lose a whole lot and give 3900.
  EXPECT_EQ(Entered("lot", "1", 5269.73), "4000");
  row_.l_entrust_amount = 900'000'000.1;
  row_.l_cancel_amount = 0;
  // Doubles near 900 million are about 1.2e-7 apart, so the difference is less exact than 0.3
  // itself and needs a tolerance that fits the size of the operands.
  EXPECT_EQ(Entered("tenth", "1", 900'000'000.4), "0.3");
}

}  // namespace
}  // namespace reentrust
