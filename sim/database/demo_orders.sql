-- The demo's orders, and what should become of each. The orders of one step are cancelled together. A script tells the
-- stand-in services how to answer (sim/libraries/trading_services.h).

create table demo_orders (
  serial_no integer, step integer, title varchar(64), market varchar(1), code varchar(16), busin_class varchar(1),
  direction varchar(1), amount integer, price numeric(19,4), script varchar(16), service varchar(32), status varchar(1)
);

insert into demo_orders values
  (101, 1,  'stock',                    '1', '600001',   '1', '1', 1000, 10.52,  '',          'svc_single_entr', '5'),
  (102, 2,  'stock option',             '1', '10000001', 'r', 'V', 10,   0.0831, '',          'svc_stkopt_entr', '5'),
  (103, 3,  'index option',             '7', 'IO0001',   'r', 'V', 2,    61.4,   '',          'svc_futopt_entr', '5'),
  (104, 4,  'future',                   '3', 'cu0001',   '4', 'V', 5,    70120,  '',          'svc_future_entr', '5'),
  (105, 5,  'margin trade',             '2', '000001',   'x', '1', 500,  11.07,  '',          'svc_finsec_entr', '5'),
  (106, 6,  'basket: stock',            '1', '600001',   '1', '1', 250,  10.53,  '',          'svc_mlt_entr',    '5'),
  (107, 6,  'basket: stock',            '2', '000001',   '1', '2', 300,  11.05,  '',          'svc_mlt_entr',    '5'),
  (108, 6,  'basket: risk refusal',     '1', '688001',   '1', '1', 9000, 48.2,   ':risk',     'svc_mlt_entr',    '4'),
  (109, 6,  'basket: below the unit',   '1', '600001',   '1', '1', 50,   10.53,  '',          '-',               '4'),
  (110, 7,  'commodity basket',         '3', 'cu0001',   '4', 'V', 3,    70130,  '',          'svc_mlt_entr',    '5'),
  (111, 7,  'commodity basket',         '3', 'cu0001',   '4', 'V', 4,    70140,  '',          'svc_mlt_entr',    '5'),
  (112, 8,  'Hong Kong stock',          'n', '00001',    '1', '1', 1500, 39.85,  '',          'svc_hkbsk_entr',  '5'),
  (113, 9,  'arbitrage, two legs',      '9', 'SPm0001',  'k', 'V', 6,    -42,    '',          'svc_cmmtftr_ent', '5'),
  (114, 10, 'stock: fails, is retried', '2', '000001',   '1', '1', 200,  11.08,  ':fail,ok',  'svc_single_entr', '5');

insert into tentrusts (l_entrust_serial_no, l_batch_serial_no, l_fund_id, l_basecombi_id, l_operator_no, c_market_no,
                       vc_report_code, c_busin_class, c_entrust_direction, c_price_type, en_entrust_price,
                       l_entrust_amount, l_cancel_amount, vc_third_reff, vc_summary)
  select serial_no, serial_no, 10, 30, 1001, market, code, busin_class, direction, '0', price, amount, amount,
         serial_no || script, '演示'
  from demo_orders where busin_class <> 'k';

insert into tentrustscombi (l_entrust_serial_no, l_fund_id, l_asset_id, l_basecombi_id, l_operator_no, c_market_no,
                            vc_report_code, c_busin_class, c_entrust_direction, c_price_type, en_entrust_price,
                            l_entrust_amount, l_cancel_amount, vc_third_reff)
  select serial_no, 10, 20, 30, 1001, market, code, busin_class, direction, '0', price, amount, amount, serial_no || script
  from demo_orders where busin_class = 'k';

insert into tentrusts (l_entrust_serial_no, l_batch_serial_no, l_basecombi_id, c_market_no, vc_report_code, c_busin_class,
                       c_entrust_direction, c_price_type, en_entrust_price) values
  (201, 113, 30, '9', 'm0001', 'k', 'V', '0', 2958),
  (202, 113, 30, '9', 'm0005', 'k', 'X', '0', 3000);

-- Status 0: the trader has asked, and the exchange has yet to confirm the cancellation.
insert into treentrusts (l_reentrust_serial_no, l_cancel_serial_no, c_reentrust_status, c_is_cmmtftr, l_wthdrw_rvk_time,
                         c_price_type, en_entrust_price, c_amount_type, l_operator_no, l_message_subtype, l_trace_no)
  select serial_no, serial_no, '0', case when busin_class = 'k' then '1' else '0' end, 93000000 + serial_no, '0', price,
         '0', 1001, 1, 1
  from demo_orders;

-- Two attempts, so that there is a retry; and a long idle delay, so that it is the pushes that do the work.
insert into tsysconfigure (l_operator_no, c_type, vc_tab_caption, vc_class_name, vc_group_caption, vc_value_name, vc_value)
values (-99, '4', '1', 'ZurEdov_INI', 'REENTRUST', 'CALL_SVC_FAIL_COUNT', '2'),
       (-99, '4', '1', 'ZurEdov_INI', 'REENTRUST', 'NO_MES_QUERY_DELAY', '100');
