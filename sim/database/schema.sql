-- The part of the trading database that the module's statements name, for SQLite and for PostgreSQL.

-- Requests to replace a cancelled order. The status: 6 waiting, 7 claimed, 5 done, 4 given up.
create table treentrusts (
  l_reentrust_serial_no integer primary key, c_reentrust_status varchar(1), l_entrust_serial_no integer,
  l_cancel_serial_no integer, c_is_cmmtftr varchar(1), l_wthdrw_rvk_time bigint, c_price_type varchar(1),
  en_entrust_price numeric(19,4), c_amount_type varchar(1), l_entrust_amount numeric(19,4), l_operator_no integer,
  l_invest_adviser integer, l_message_subtype integer, l_trace_no integer, vc_ip_address varchar(64),
  vc_mac varchar(64), vc_volserial_no varchar(64), vc_terminalinfo_extend varchar(256), vc_adviser_station varchar(64)
);
-- These give the oldest waiting rows of each kind without a sort. They are partial so that only the two reads can use
-- them: offered an index on the status, PostgreSQL takes it for a claim or a write-back in place of the key, and a large
-- burst slows down as it goes.
create index treentrusts_waiting_orders on treentrusts (l_wthdrw_rvk_time)
  where c_reentrust_status = '6' and c_is_cmmtftr <> '1';
create index treentrusts_waiting_combinations on treentrusts (l_wthdrw_rvk_time)
  where c_reentrust_status = '6' and c_is_cmmtftr = '1';

-- Orders, and the legs of combinations.
create table tentrusts (
  l_date integer, l_entrust_serial_no integer primary key, l_batch_serial_no integer, l_report_serial_no integer,
  vc_confirm_no varchar(64), l_fund_id integer, l_basecombi_id integer, vc_inter_code varchar(64),
  vc_report_code varchar(64), c_market_no varchar(1), vc_stockholder_id varchar(64), vc_report_seat varchar(64),
  vc_seat_id varchar(64), c_invest_type varchar(1), c_stock_type varchar(1), c_asset_type varchar(1),
  c_entrust_direction varchar(2), c_fund_direction varchar(1), c_stock_direction varchar(1),
  vc_report_direction varchar(64), c_price_type varchar(1), en_entrust_price numeric(19,4),
  en_fact_price numeric(19,4), l_entrust_amount numeric(19,4), en_prebuy_frozen_balance numeric(19,4),
  l_entrust_time integer, l_report_time integer, l_first_busin_time integer, l_busin_amount numeric(19,4),
  en_busin_balance numeric(19,4), l_cancel_amount numeric(19,4), l_busin_times integer, l_operator_no integer,
  vc_revoke_cause varchar(64), c_entrust_status varchar(1), l_daily_instruction_no integer, c_frozen_type varchar(1),
  l_autotrade_no integer, c_fair_flag varchar(1), vc_broker_no varchar(64), vc_broker_account varchar(64),
  vc_valid_type varchar(64), l_valid_date integer, l_direct_date integer, l_cancel_serial_no integer,
  en_balance numeric(19,4), l_total_deal_amount numeric(19,4), en_total_deal_balance numeric(19,4),
  c_launch_flag varchar(1), vc_algo_ordid varchar(64), l_comp_id integer, l_instance_id integer,
  c_busin_class varchar(1), c_close_direction varchar(1), en_spring_price numeric(19,4), l_schema_id integer,
  vc_third_reff varchar(256), c_entrust_origin varchar(1), l_invest_adviser integer, l_detail_id integer,
  c_special_flag varchar(1), l_extsystem_id integer, vc_ip_address varchar(64), vc_mac varchar(64),
  vc_volserial_no varchar(64), c_trade_option varchar(1), l_org_id integer, l_dept_id integer,
  en_min_volume numeric(19,4), l_hg_days integer, vc_origin_contract_no varchar(64), l_rival_id integer,
  vc_rival_seat varchar(64), vc_adviser_station varchar(64), vc_terminalinfo_extend varchar(256),
  l_origin_open_date integer, vc_origin_deal_no varchar(64), c_dma varchar(1), vc_summary varchar(256),
  c_cashgroup_prop varchar(1), l_rec_num integer, l_trace_no integer
);
create index tentrusts_batch on tentrusts (l_batch_serial_no);

-- Combination orders. The serial number is the batch number of the legs.
create table tentrustscombi (
  l_date integer, l_entrust_serial_no integer primary key, l_batch_serial_no integer, vc_confirm_no varchar(64),
  l_fund_id integer, vc_inter_code varchar(64), vc_report_code varchar(64), c_market_no varchar(1),
  c_invest_type varchar(1), vc_stockholder_id varchar(64), vc_report_seat varchar(64), c_stock_type varchar(1),
  c_asset_type varchar(1), c_entrust_direction varchar(2), c_fund_direction varchar(1), c_stock_direction varchar(1),
  vc_report_direction varchar(64), c_price_type varchar(1), en_entrust_price numeric(19,4),
  en_fact_price numeric(19,4), l_entrust_amount numeric(19,4), l_entrust_time integer, l_report_time integer,
  l_first_busin_time integer, l_busin_amount numeric(19,4), en_busin_balance numeric(19,4),
  l_cancel_amount numeric(19,4), l_busin_times integer, l_operator_no integer, vc_revoke_cause varchar(64),
  c_entrust_status varchar(1), vc_broker_no varchar(64), vc_broker_account varchar(64), vc_valid_type varchar(64),
  l_direct_date integer, l_cancel_serial_no integer, l_asset_id integer, en_balance numeric(19,4),
  l_total_deal_amount numeric(19,4), en_total_deal_balance numeric(19,4), c_launch_flag varchar(1),
  c_busin_class varchar(1), vc_third_reff varchar(256), c_entrust_origin varchar(1), l_invest_adviser integer,
  c_cancel_flag varchar(1), l_rec_num integer, vc_ip_address varchar(64), vc_mac varchar(64),
  vc_volserial_no varchar(64), en_min_volume numeric(19,4), vc_adviser_station varchar(64),
  vc_terminalinfo_extend varchar(256), l_basecombi_id integer, l_extsystem_id integer
);

-- Portfolios and their assets.
create table tcombi (
  l_combi_id integer primary key, l_asset_id integer
);

create table tasset (
  l_asset_id integer primary key, c_qlx_trade varchar(1)
);

create table tinstruction (
  l_daily_instruction_no integer, l_index_daily_modify integer, l_instruction_no integer,
  l_index_modify_instruction integer, c_instruction_status varchar(1)
);
create index tinstruction_daily on tinstruction (l_daily_instruction_no);

create table talgoparameter (
  l_sing_ent_serial_no integer primary key, l_strategy_no integer, vc_parameter1 varchar(64),
  vc_parameter2 varchar(64), vc_parameter3 varchar(64), vc_parameter4 varchar(64), vc_parameter5 varchar(64),
  vc_parameter6 varchar(64), vc_parameter7 varchar(64), vc_parameter8 varchar(64), vc_parameter9 varchar(64),
  vc_parameter10 varchar(64), vc_parameter11 varchar(64), vc_parameter12 varchar(64), vc_parameter13 varchar(64),
  vc_parameter14 varchar(64), vc_parameter15 varchar(64), vc_parameter16 varchar(64), vc_parameter17 varchar(64),
  vc_parameter18 varchar(64), vc_parameter19 varchar(64), vc_parameter20 varchar(64), vc_parameter21 varchar(64),
  vc_parameter22 varchar(64), vc_parameter23 varchar(64), vc_parameter24 varchar(64)
);

create table tfuturepreentrusts (
  l_batch_serial_no integer, l_basecombi_id integer, vc_inter_code varchar(64), c_invest_type varchar(1),
  c_entrust_direction varchar(2), l_today_entrust_amount numeric(19,4), c_status varchar(1)
);
create index tfuturepreentrusts_batch on tfuturepreentrusts (l_batch_serial_no);

-- Reference data.
create table tstocktype (
  c_market_no varchar(1), c_stock_type varchar(1), c_asset_class varchar(1), vc_stocktype_name varchar(64),
  c_fund_frozen_class varchar(1), l_amount_per_hand integer, l_buy_unit numeric(19,4), l_sale_unit numeric(19,4),
  en_face_values numeric(19,4), en_mindifference_price numeric(19,4), vc_entrust_right varchar(64),
  vc_entrust_class varchar(64), c_report_unit varchar(1), c_default_price varchar(1),
  vc_instruction_interface varchar(64), l_buy_max numeric(19,4), l_sale_max numeric(19,4), c_can_split varchar(1),
  c_unit_control_type varchar(1), en_min_quantity_unit numeric(19,4), en_market_limit_price numeric(19,4)
);

create table tentrustdirection (
  c_market_no varchar(1), c_entrust_direction varchar(2), c_stock_direction varchar(1), c_fund_direction varchar(1),
  vc_report_direction varchar(64), vc_entrustdir_name varchar(64), vc_busin_flag varchar(64),
  c_trade_amount_type varchar(1), c_trade_price_type varchar(1), c_platform_type varchar(1)
);

create table tstockinfo (
  c_market_no varchar(1), vc_report_code varchar(64), vc_inter_code varchar(64), vc_stock_name varchar(64),
  c_stock_type varchar(1), c_asset_class varchar(1), c_stock_property varchar(1), l_buy_unit numeric(19,4),
  l_sale_unit numeric(19,4), l_amount_per_hand integer, l_uplimited_amount numeric(19,4),
  l_downlimited_amount numeric(19,4), l_downlimited_amount_sj numeric(19,4), en_face_values numeric(19,4),
  vc_currency_no varchar(64), vc_trade_currency_no varchar(64)
);

-- System parameters, and the settings of each task.
create table tsysparameter (
  l_serial_no integer primary key, vc_value varchar(256)
);

create table tsysconfigure (
  l_operator_no integer, c_type varchar(1), vc_tab_caption varchar(64), vc_class_name varchar(64),
  vc_group_caption varchar(64), vc_value_name varchar(64), vc_value varchar(256)
);
