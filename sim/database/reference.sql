-- One portfolio, and a few made-up securities on each kind of market.

insert into tasset (l_asset_id, c_qlx_trade) values (20, '0');
insert into tcombi (l_combi_id, l_asset_id) values (30, 20);

insert into tstockinfo (c_market_no, vc_report_code, vc_inter_code, vc_stock_name, c_stock_type, c_asset_class,
                        c_stock_property, l_buy_unit, l_sale_unit, l_downlimited_amount, l_downlimited_amount_sj) values
  ('1', '600001',   '600001SS', '示例银行', '1', '1', '0', 100, 100, 0,   0),
  ('1', '688001',   '688001SS', '示例科技', '1', '1', '1', 1,   1,   200, 200),
  ('2', '000001',   '000001SZ', '示例制造', '1', '1', '0', 100, 100, 0,   0),
  ('1', '10000001', '100001SS', '股票期权', 'o', '5', '0', 1,   1,   0,   0),
  ('7', 'IO0001',   'IO0001CF', '股指期权', 'o', '5', '0', 1,   1,   0,   0),
  ('3', 'cu0001',   'cu0001SQ', '铜期货',   'f', '6', '0', 1,   1,   0,   0),
  ('9', 'SPm0001',  'SPm001DL', '豆粕跨期', 'f', '6', '0', 1,   1,   0,   0),
  ('n', '00001',    '00001HK',  '示例控股', '1', '1', '0', 500, 500, 0,   0);

insert into tstocktype (c_market_no, c_stock_type) select distinct c_market_no, c_stock_type from tstockinfo;

insert into tentrustdirection (c_market_no, c_entrust_direction, c_stock_direction, vc_entrustdir_name) values
  ('1', '1', '1', '买入'), ('1', '2', '2', '卖出'), ('1', '5', '0', '回购'), ('1', 'V', '1', '买入开仓'),
  ('2', '1', '1', '买入'), ('2', '2', '2', '卖出'), ('n', '1', '1', '买入'), ('n', '2', '2', '卖出'),
  ('3', 'V', '1', '买入开仓'), ('7', 'V', '1', '买入开仓'), ('9', 'V', '1', '买入开仓');
