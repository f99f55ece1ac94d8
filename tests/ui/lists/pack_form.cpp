/*
 * Fills the form's controls with sample items and lays them out in captioned rows. The same stock
 * lines feed a single-choice and a multiple-choice combo, and the same market lines feed an
 * editable combo and a check list.
 */
#include "pack_form.h"

#include <QFormLayout>

namespace reentrust::test {

PackForm::PackForm() {
  const ItemLines stock_lines = {
      "600000|浦发银行", "600028|中国石化", "600030|中信证券", "600036|招商银行", "600519|贵州茅台",
      "601318|中国平安", "601857|中国石油", "000002|万科A",    "000858|五粮液",   "510300|沪深300交易型开放式指数基金"};
  const ItemLines market_lines = {"1|上海", "2|深圳", "3|期货", "n|港股通"};

  amount.SetKind(heCurrency);
  amount.Caption = "金额";
  amount.ShowBigNumber = true;
  urgent.setText(ToQt("加急"));
  stock.SetItems(stock_lines);
  stock.PinyinSearch = true;
  market.SetEditField(true);
  market.SetItems(market_lines);
  stocks.SetItems(stock_lines);
  stocks.Loaded();
  time.SetKind(dtkTime);
  time.SetCtl3D(false);
  expiry.SetShowCheckbox(true);
  expiry.SetCtl3D(false);
  markets.ValueWidth = 20;
  // The check list takes its lines one by one, unlike the combos, which get the whole list at
  // once.
  for (const std::string& line : market_lines) markets.AddLine(line);
  ok.setText(ToQt("确定(&O)"));

  setFont(DialogFont());
  auto* rows = new QFormLayout(this);
  // An empty caption still gives the control its row; urgent and ok carry their own text.
  const std::pair<std::string_view, QWidget*> captions[] = {
      {"金额", &amount}, {"", &urgent},   {"证券", &stock},  {"市场", &market},      {"证券范围", &stocks},
      {"日期", &day},    {"时间", &time}, {"到期", &expiry}, {"市场范围", &markets}, {"", &ok}};
  for (const auto& [caption, control] : captions) rows->addRow(ToQt(caption), control);
  resize(260, 380);
}

}  // namespace reentrust::test
