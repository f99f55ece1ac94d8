/*
 * Checks two classifiers against one table of order traits: JudgeCallSvc, which picks the path,
 * and JudgeSingleService, which picks the single kind. Both run on each case, and their results
 * are joined as "path kind".
 */
#include "engine/rules/classify.h"

#include <gtest/gtest.h>

#include "support/text.h"

namespace reentrust {
namespace {

// Some cases differ in one trait to show what decides: market 1, class x, direction { and flag D
// give path 3 with the parameter at 1, and path 8 with it at 0. The case of empty traits pins the
// fallback, 6 6. Since the first matching rule wins, reordering the rules can change these
// results.
TEST(Classify, TheFirstRuleThatHoldsDecides) {
  // Market, business class, direction, launch flag, combination flag, parameter 70013; then the path and the single
  // kind.
  const std::pair<OrderTraits, const char*> cases[] = {
      {{"2", "r", "W", "D", "0", "1"}, "3 0"},   {{"7", "r", "X", "0", "1", "0"}, "3 1"},
      {{"9", "r", "Y", "0", "1", "0"}, "3 3"},   {{"9", "r", "Y", "D", "0", "1"}, "3 5"},
      {{"k", "r", "Y", "0", "0", "0"}, "4 2"},   {{"1", "1", "4", "D", "0", "1"}, "3 6"},
      {{"1", "1", "1,2", "0", "0", "0"}, "3 6"}, {{"o", "1", "2", "0", "0", "0"}, "7 6"},
      {{"n", "1", "3", "0", "0", "0"}, "6 6"},   {{"N", "1", "1", "0", "0", "0"}, "6 6"},
      {{"1", "1", "5", "D", "0", "1"}, "6 5"},   {{"1", "x", "{", "D", "0", "1"}, "3 8"},
      {{"1", "x", "{", "D", "0", "0"}, "8 8"},   {{"k", "k", "V", "0", "1", "0"}, "5 5"},
      {{"7", "1", "V", "0", "0", "0"}, "3 2"},   {{"7", "1", "V", "0", "2", "0"}, "3 3"},
      {{"9", "1", "V", "0", "2", "0"}, "4 4"},   {{"", "", "", "", "", ""}, "6 6"},
  };
  for (const auto& [order, expected] : cases) {
    EXPECT_EQ(StrCat(JudgeCallSvc(order), ' ', JudgeSingleService(order)), expected)
        << order.market << order.busin_class << order.direction << order.launch_flag << order.combination_flag;
  }
}

}  // namespace
}  // namespace reentrust
