/*
 * Checks the text of single, basket and arbitrage requests, and of a row's log entry, with rows
 * whose values show which field each came from. The fixture holds a numbered row, two legs and a
 * context; a test alters them and then calls Single(), Basket() or Arbitrage(). The first tests
 * fix whole requests to the byte, and the later ones cover items that depend on values and values
 * that a request cannot carry.
 */
#include "engine/rules/pack.h"

#include <gmock/gmock.h>

#include "engine/model/row_fields.h"
#include "tests/common/fixtures.h"

namespace reentrust {
namespace {

using testing::EndsWith;
using testing::HasSubstr;

// Field N holds N, N.5 or "sN", so that no value can stand in for another. Its amount is 49.5.
TEntrustData Numbered() {
  TEntrustData row;
  int number = 0;
  for (const RowField& field : RowFields()) {
    // Counted up before use, so the first entry of RowFields() is 1. An entry added, moved or
    // removed there renumbers those after it and changes the texts expected below.
    ++number;
    std::visit(
        [&]<typename Value>(Value TEntrustData::*member) {
          if constexpr (std::is_same_v<Value, std::string>) {
            row.*member = StrCat('s', number);
          } else {
            // The half survives in floating-point fields only: field 4, a price, becomes 4.5,
            // while field 7, an integer, becomes 7.
            row.*member = static_cast<Value>(number + 0.5);
          }
        },
        field.member);
  }
  return row;
}

class Pack : public testing::Test {
 protected:
  // A rejection becomes "code reason" and a package its text, so that the same string matchers
  // serve both, and a request rejected by surprise shows its reason in the failed check.
  static std::string Text(const Packed& packed) {
    const auto* rejection = std::get_if<Rejection>(&packed);
    return rejection ? StrCat(rejection->code, ' ', rejection->reason) : std::get<TqvPackage>(packed).GetText();
  }

  std::string Single() { return Text(PackSingleSvc(row_, context_)); }
  std::string Arbitrage() { return Text(PackCmmtftrSvc(row_, legs_, context_)); }

  // Copies each row to an object of its own, since Rows holds pointers. A position in the result's
  // rejected list is an index into this list, from 0.
  PackedBasket Basket(std::initializer_list<TEntrustData> list) {
    Rows rows;
    for (const TEntrustData& row : list) rows.push_back(std::make_unique<TEntrustData>(row));
    return PackBasketSvc(rows, context_);
  }

  // Members are built in this order and destroyed in reverse. The log needs the folder, and the
  // context needs the reference data and the log, so they must stay above what uses them.
  test::TempFolder folder_;
  TaskLog log_{platform::PathToGbk(folder_.path()), 0};
  ReferenceData reference_;
  PackContext context_{reference_, "0", "0", log_};
  TEntrustData row_ = Numbered();
  // The second leg is left empty, so that whatever its detail shows beyond blanks and zeros must
  // come from elsewhere.
  Legs legs_{Numbered(), {}};
};

TEST_F(Pack, TheLogTextHasEightyFields) {
  const std::string text = EntrustDataToText(row_);
  EXPECT_THAT(text,
              testing::StartsWith(
                  "[l_reentrust_serial_no=1][l_re_cancel_serial_no=2][c_re_price_type=s3][en_re_entrust_price=4.5]"));
  EXPECT_THAT(text, EndsWith("[l_last_call_time=84][l_new_entrust_serial_no=87][vc_mc_error_msg=s88]"));
  // No numbered value contains '[', so this counts the fields. The last one shown is number 88, so
  // the row has fields that the log text leaves out.
  EXPECT_EQ(std::ranges::count(text, '['), 80);
}

TEST_F(Pack, ASingleRequestToTheByte) {
  // One comparison of the whole text, so an item that is added, dropped, moved or formatted
  // otherwise fails it. The price is 4.5, from field 4 of the request, and the amount of 49.5 goes
  // out as 49.
  EXPECT_EQ(Single(),
            "<l_operator_no>7</l_operator_no><l_fund_id>19</l_fund_id><l_asset_id>20</l_asset_id>"
            "<l_basecombi_id>21</l_basecombi_id><c_market_no>s22</c_market_no>"
            "<vc_stockholder_id>s23</vc_stockholder_id><vc_report_seat>s24</vc_report_seat>"
            "<vc_inter_code>s25</vc_inter_code><c_invest_type>s26</c_invest_type><vc_report_code>s27</vc_report_code>"
            "<c_launch_flag>s28</c_launch_flag><c_entrust_direction>s29</c_entrust_direction>"
            "<l_entrust_amount>49</l_entrust_amount><en_entrust_price>4.5000</en_entrust_price>"
            "<l_batch_serial_no>32</l_batch_serial_no><l_instance_id>33</l_instance_id>"
            "<c_price_type>s3</c_price_type><c_fair_flag>s35</c_fair_flag><l_autotrade_no>36</l_autotrade_no>"
            "<vc_broker_no>s37</vc_broker_no><vc_valid_type>s38</vc_valid_type><vc_trade_seat>s39</vc_trade_seat>"
            "<c_close_direction>s40</c_close_direction><l_schema_id>41</l_schema_id>"
            "<c_busin_class>s42</c_busin_class><l_trace_no>43</l_trace_no><l_reentrust_flag>1</l_reentrust_flag>"
            "<c_special_flag>s45</c_special_flag><l_detail_id>46</l_detail_id><en_min_volume>47</en_min_volume>"
            "<vc_third_reff>s48</vc_third_reff><c_entrust_origin>s49</c_entrust_origin>"
            "<l_invest_adviser>14</l_invest_adviser><vc_adviser_station>s13</vc_adviser_station>"
            "<c_trade_option>s52</c_trade_option><l_extsystem_id>53</l_extsystem_id>"
            "<c_approve_flag>1</c_approve_flag><vc_ip_address>s9</vc_ip_address><vc_mac>s10</vc_mac>"
            "<vc_volserial_no>s11</vc_volserial_no><vc_terminalinfo_extend>s12</vc_terminalinfo_extend>"
            "<l_daily_instruction_no>61</l_daily_instruction_no><l_index_daily_modify>62</l_index_daily_modify>"
            "<l_instruction_no>63</l_instruction_no><l_index_modify_instruction>64</l_index_modify_instruction>"
            "<en_spring_price>69.5000</en_spring_price><judgerisk>1</judgerisk><c_append_entrust>2</c_append_entrust>"
            "<c_dma>s75</c_dma><l_strategy_no>76</l_strategy_no><vc_summary>s79</vc_summary>"
            "<vc_strategy_parameter>s78</vc_strategy_parameter>");
}

TEST_F(Pack, ASingleRequestsOptionalItems) {
  // The numbered values bring out none of the extra items below, as the test above shows, so the
  // conditions have to be set by hand.
  row_.c_entrust_origin = "2";
  row_.l_daily_instruction_no = 0;
  row_.c_market_no = "3";
  // A value of the request that is not usable gives way to the order's: -1 to field 18, and a MAC
  // of blanks to field 56. An address with something in it, " a ", is sent with its blanks.
  row_.l_re_operator_no = -1;
  row_.vc_re_mac = "  ";
  row_.vc_re_ip_address = " a ";
  EXPECT_THAT(Single(),
              AllOf(HasSubstr("<iJudgeInstruction>0</iJudgeInstruction><judgeinstrustion>0</judgeinstrustion>"
                              "<l_daily_instruction_no>0</l_daily_instruction_no>"
                              "<l_index_daily_modify>62</l_index_daily_modify><judgeinstruction>0</judgeinstruction>"
                              "<l_instruction_no>0</l_instruction_no>"
                              "<l_index_modify_instruction>0</l_index_modify_instruction><en_spring_price>"),
                    HasSubstr("</c_append_entrust><l_origin_open_date>71</l_origin_open_date>"
                              "<vc_origin_deal_no>s72</vc_origin_deal_no><c_dma>"),
                    HasSubstr("<l_operator_no>18<"), HasSubstr("<vc_ip_address> a </vc_ip_address><vc_mac>s56<")));
  row_.c_market_no = row_.c_entrust_direction = "1";
  row_.c_busin_class = "x";
  EXPECT_THAT(Single(), EndsWith("</vc_strategy_parameter><c_cashgroup_prop>s80</c_cashgroup_prop>"));
}

TEST_F(Pack, ABasketRequestToTheByte) {
  // Columns of a detail are known by their place alone, so empty ones keep their '|'. The amount
  // has two decimals here and the price six, against 49 and 4.5000 in a single request.
  EXPECT_EQ(Basket({row_}).request.GetText(),
            "<l_batch_serial_no>32</l_batch_serial_no><judgerisk>0</judgerisk>"
            "<c_entrust_origin>s49</c_entrust_origin><c_append_entrust>2</c_append_entrust>"
            "<l_invest_adviser>14</l_invest_adviser><vc_adviser_station>s13</vc_adviser_station>"
            "<vc_ip_address>s9</vc_ip_address><vc_mac>s10</vc_mac><vc_volserial_no>s11</vc_volserial_no>"
            "<vc_terminalinfo_extend>s12</vc_terminalinfo_extend><en_risk_ratio>1</en_risk_ratio>"
            "<en_future_risk_ratio>1</en_future_risk_ratio><en_option_risk_ratio>1</en_option_risk_ratio>"
            "<vc_entrust_detail_0>19|21|33|61|62|s22|s23|s24||s42|s29|s40|s27|s26|49.50|s3|4.500000|53|s48|s52|s28|7|"
            "47|43|s9|s10|s11||s12|1|s45|32|s49|14|s35|s13|||||||36|41||s75|s37|76|s77|s79</vc_entrust_detail_0>"
            "<l_entrust_count>1</l_entrust_count>");
}

TEST_F(Pack, AHongKongRequestToTheByte) {
  // This market has a shorter detail: l_autotrade_no moves out of it to an item of its own, and
  // the operator and addresses in it are the order's, 18 and s55 to s57, while the header keeps
  // the request's s9 to s11.
  row_.c_market_no = "N";
  EXPECT_EQ(Basket({row_}).request.GetText(),
            "<l_batch_serial_no>32</l_batch_serial_no><judgerisk>0</judgerisk>"
            "<c_entrust_origin>s49</c_entrust_origin><c_append_entrust>2</c_append_entrust>"
            "<l_invest_adviser>14</l_invest_adviser><vc_adviser_station>s13</vc_adviser_station>"
            "<vc_ip_address>s9</vc_ip_address><vc_mac>s10</vc_mac><vc_volserial_no>s11</vc_volserial_no>"
            "<vc_terminalinfo_extend>s12</vc_terminalinfo_extend><en_risk_ratio>1</en_risk_ratio>"
            "<en_future_risk_ratio>1</en_future_risk_ratio><en_option_risk_ratio>1</en_option_risk_ratio>"
            "<l_autotrade_no>36</l_autotrade_no><vc_entrust_detail_0>19|21|33|61|62|N|s23|s24||s42|s29|s27|s26|49.50|"
            "s3|4.500000|53|s48|s28|18|47|43|s55|s56|s57|</vc_entrust_detail_0><l_entrust_count>1</l_entrust_count>");
}

TEST_F(Pack, AnArbitrageRequestToTheByte) {
  // The header's price is the request's 4.5, while the first detail has the leg's own price type
  // and price, s34 and 31.5. The empty second leg still gets the amount of 49.50.
  EXPECT_EQ(Arbitrage(),
            "<l_fund_id>19</l_fund_id><l_asset_id>20</l_asset_id><l_basecombi_id>21</l_basecombi_id>"
            "<c_invest_type>s26</c_invest_type><vc_stockholder_id>s23</vc_stockholder_id>"
            "<vc_report_seat>s24</vc_report_seat><l_operator_no>7</l_operator_no><vc_inter_code>s25</vc_inter_code>"
            "<c_entrust_direction>s29</c_entrust_direction><c_price_type>s3</c_price_type>"
            "<en_entrust_price>4.5000</en_entrust_price><l_entrust_amount>49</l_entrust_amount>"
            "<l_daily_instruction_no>61</l_daily_instruction_no><l_index_daily_modify>62</l_index_daily_modify>"
            "<c_launch_flag>s28</c_launch_flag><judgerisk>1</judgerisk><c_busin_class>s42</c_busin_class>"
            "<vc_third_reff>s48</vc_third_reff><c_entrust_origin>s49</c_entrust_origin>"
            "<l_invest_adviser>14</l_invest_adviser><en_min_volume>47</en_min_volume>"
            "<l_extsystem_id>53</l_extsystem_id><vc_ip_address>s9</vc_ip_address><vc_mac>s10</vc_mac>"
            "<vc_volserial_no>s11</vc_volserial_no><vc_adviser_station>s13</vc_adviser_station>"
            "<vc_terminalinfo_extend>s12</vc_terminalinfo_extend><c_approve_flag>1</c_approve_flag>"
            "<l_entrust_count>2</l_entrust_count><vc_entrust_detail_0>21|s23|s24|s22|s27|s29|49.50|s34|31.500000|s42|"
            "s26|s39</vc_entrust_detail_0><vc_entrust_detail_1>0||||||49.50||0.000000|||</vc_entrust_detail_1>");
  row_.c_entrust_origin = "2";
  // The instruction number is cleared in the first leg, not in row_. The two tags expected below
  // differ by one letter and are separate items with separate values, 0 and 62.
  legs_.a.l_daily_instruction_no = 0;
  EXPECT_THAT(Arbitrage(),
              HasSubstr("</judgerisk><judgeinstrustion>0</judgeinstrustion><judgeinstruction>62</judgeinstruction>"));
}

TEST_F(Pack, AValueThatWouldBreakItsRequestIsNamed) {
  const auto rejected_for = [](std::string_view field) {
    return AllOf(testing::StartsWith("20005 "), HasSubstr(field));
  };
  // In a tagged item only its own end tag can end the value early, so a '|' and the end tag of
  // another item go through as they are.
  row_.vc_summary = "a|b</vc_mac>";
  EXPECT_THAT(Single(), HasSubstr("<vc_summary>a|b</vc_mac></vc_summary>"));
  row_.vc_summary = "</vc_summary><l_entrust_amount>9</l_entrust_amount>";
  EXPECT_THAT(Single(), rejected_for("vc_summary"));
  // The length is given because a string made from the bare literal would stop at the null
  // character and hold just "a".
  row_.vc_third_reff = std::string("a\0b", 3);
  EXPECT_THAT(Single(), rejected_for("vc_third_reff"));

  // Arbitrage() reads row_ too, so the bad values from above must go before a rejection can be put
  // down to the leg.
  row_ = Numbered();
  // This is the last column of the detail, so a '|' in it cannot shift another column.
  legs_.b.vc_trade_seat = "last|column";
  // In GBK these two bytes are one character whose second byte equals '|'. A check byte by byte
  // would take it for a separator and reject the request.
  legs_.b.vc_seat_id = "\x96\x7C";
  EXPECT_THAT(Arbitrage(), HasSubstr("last|column</vc_entrust_detail_1>"));
  // Three ways to break a column: a real separator, a lead byte that would swallow the '|' after
  // it, and the end tag of the detail itself.
  for (const char* value : {"a|b", "half\x96", "</vc_entrust_detail_1>"}) {
    legs_.b.vc_seat_id = value;
    EXPECT_THAT(Arbitrage(), rejected_for("vc_seat_id")) << value;
  }
}

TEST_F(Pack, ABasketGoesOnWithoutTheRowsThatCannotBeSent) {
  TEntrustData bad_header = row_, too_small = row_, bad_column = row_;
  // This value breaks the header's vc_mac item, but does no harm as a column of a detail. So the
  // same row is rejected at position 0, where it would supply the header, and sent at position 4,
  // once another row has supplied it.
  bad_header.vc_re_mac = "</vc_mac>";
  too_small.l_re_entrust_amount = -100;
  // Marks the header's source: this row is rejected for its amount, yet the header made from it
  // stays.
  too_small.vc_re_mac = "header";
  bad_column.vc_third_reff = "a|b";
  // A blank class is sent as 1, which the column after s24 and an empty one shows below.
  row_.c_busin_class = " ";
  context_.sys70002 = "00";

  // Positions 2 and 4 are sent. Their details are numbered 0 and 1 without gaps for the rejected
  // rows, and l_entrust_count is 2, not 5.
  const PackedBasket packed = Basket({bad_header, too_small, row_, bad_column, bad_header});
  std::string rejected;
  for (const auto& [position, rejection] : packed.rejected) StrAppend(rejected, position, ':', rejection.code, ' ');
  EXPECT_EQ(rejected, "0:20005 1:20006 3:20005 ");
  EXPECT_THAT(
      packed.request.GetText(),
      AllOf(testing::StartsWith("<l_batch_serial_no>0</l_batch_serial_no><judgerisk>1<"), HasSubstr("<vc_mac>header<"),
            HasSubstr("|s24||1|s29|"), EndsWith("</vc_entrust_detail_1><l_entrust_count>2</l_entrust_count>")));
}

}  // namespace
}  // namespace reentrust
