#include "tests/engine/engine_test.h"

#include "engine/roles/passes.h"
#include "engine/roles/session_watchdog.h"
#include "engine/settings.h"
#include "engine/sql/pending_rows.h"
#include "engine/sql/reference_loader.h"
#include "support/date_text.h"
#include "support/system_parameters.h"

namespace reentrust::test {
namespace {

std::vector<std::int32_t> OrdersIn(const std::string& service, const TqvPackage& request) {
  if (const auto single = request.GetIntValue("vc_third_reff")) return {*single};
  std::vector<std::int32_t> orders;
  for (std::int32_t i = 0; i < request.GetIntValue("l_entrust_count"); ++i) {
    const auto columns = Split(request.GetValue(StrCat("vc_entrust_detail_", i)).value(), '|');
    orders.push_back(ParseInt32(columns.at(service == "svc_hkbsk_entr" ? 17 : 18)).value());
  }
  return orders;
}

std::string EntryItem(std::size_t number, const Entry& entry) {
  return StrCat("<EntrustMsg", number, ">0|0|", entry.serial_no, "|0||", entry.code, "|entry ", entry.code, '|',
                entry.position, "</EntrustMsg", number, '>');
}

CallResult PlaceAll(const std::vector<std::int32_t>& orders) {
  std::string items = StrCat("<l_entrust_serial_no>", 900 + orders[0], "</l_entrust_serial_no><l_batch_serial_no>",
                             900 + orders[0], "</l_batch_serial_no><EntrustCount>", orders.size(), "</EntrustCount>");
  for (std::size_t i = 0; i < orders.size(); ++i) items += EntryItem(i, {static_cast<int>(i + 1), 0, 900 + orders[i]});
  return Accepted(items);
}

}  // namespace

CallResult Accepted(std::string_view items) { return Status(0, 0, "", items); }

CallResult Status(std::int32_t call, std::int32_t code, std::string_view message, std::string_view items) {
  return {call, StrCat("<ErrCode>", code, "</ErrCode><ErrMsg>", message, "</ErrMsg>", items)};
}

std::string Entries(std::initializer_list<Entry> entries) {
  std::string items = StrCat("<EntrustCount>", entries.size(), "</EntrustCount>");
  for (const Entry& entry : entries) items += EntryItem(&entry - entries.begin(), entry);
  return items;
}

void EngineTest::Prepare() {
  gConnectionString = database().connection_string();
  gReentrustSetting.iOnceQueryCount = gReentrustSetting.iBasketSvcCount = 1000;
  gReentrustSetting.iCallSvcFailCount = 1;
  host_.emplace(gConnectionString);
  monitor_.emplace([this](const platform::Message& message) {
    const std::unique_ptr<TMonitroMessage> counts(reinterpret_cast<TMonitroMessage*>(message.wparam));
    totals_.iSvcId = counts->iSvcId;
    totals_.iQueryCount += counts->iQueryCount;
    totals_.iSuccessCount += counts->iSuccessCount;
    totals_.iFailCount += counts->iFailCount;
    return 0;
  });
  log_.emplace(platform::PathToGbk(folder_.path()), 6);
  task_.emplace(host_->record, monitor_->handle(), *log_);
  db_.emplace(*task_);
  worker_.emplace(Worker{*task_, 4, *db_, *this, GetServiceLibrary()});
  LoadStockType(*db_);
  LoadEntrustDirection(*db_);
  LoadStockInfo(*db_);
}

void EngineTest::TearDown() {
  platform::DispatchMessages();
  ReleaseSharedQuery();
}

void EngineTest::Read() {
  bool still_have_data = false;
  QueryReentrustData(*db_, 2, QueryMode::kOrders, still_have_data);
  QueryReentrustData(*db_, 3, QueryMode::kCombinations, still_have_data);
}

void EngineTest::Pass() {
  const platform::Tick long_ago = platform::TickCount() - 100'000;
  for (const Row& row : task_->FReEntrustOrderList) row->l_last_call_time = long_ago;
  for (std::size_t left = task_->FCmmtftrEntrustQueue.Count(); left > 0; --left) {
    Row row = task_->PopCombination();
    row->l_last_call_time = long_ago;
    task_->FCmmtftrEntrustQueue.Push(std::move(row));
  }
  RunOrderPass(*worker_);
  RunArbitragePass(*worker_);
  platform::DispatchMessages();
  EXPECT_EQ(db_->Held(), 0u) << "a row that the pass let go of is still held, and would get a false line";
}

void EngineTest::Process(const std::vector<Order>& orders) {
  database().Add(orders);
  Read();
  Pass();
}

void EngineTest::SetStatus(std::string_view status, std::string_view serial_nos) {
  database().Execute(StrCat("update treentrusts set c_reentrust_status = '", status,
                            "' where l_reentrust_serial_no in (", serial_nos, ")"));
}

bool EngineTest::IsForgotten(std::int32_t serial_no) {
  const bool added = task_->FReEntrustSerialNoList.Add(serial_no);
  if (added) task_->FReEntrustSerialNoList.Remove4ReEntrustList(serial_no);
  return added;
}

void EngineTest::GiveUpAtTheStop() {
  task_->RequestStop();
  SessionWatchdog watchdog(*task_, {.round = std::chrono::milliseconds(10), .stop_patience = {}});
  EXPECT_TRUE(WaitUntil([&] { return watchdog.GaveUp(); }));
  EXPECT_TRUE(WaitUntil([&] { return watchdog.FinishStop(); }));  // and the host has been told
}

std::string EngineTest::ErrorLog() {
  log_.reset();
  return ContentsOfFilesNamed(folder_.path(), "_error_");
}

std::string EngineTest::ErrorLogSoFar() const { return ContentsOfFilesNamed(folder_.path(), "_error_"); }

std::filesystem::path TodaysLog(const std::filesystem::path& folder, std::string_view stem) {
  return folder / StrCat(stem, '_', FormatDateTime("yyyy-MM-dd", platform::Now()), ".log");
}

std::filesystem::path EngineTest::ErrorLogPath() const { return TodaysLog(folder_.path(), "TTranReentrustTask_error"); }

std::vector<std::string> EngineTest::Told() const {
  std::vector<std::string> contents;
  for (const auto& message : host_->user_messages) contents.push_back(message.at("MsgContent"));
  return contents;
}

CallResult EngineTest::CallService(const std::string& service, const std::string& request) {
  last_request_ = request;
  const std::vector<std::int32_t> orders = OrdersIn(service, TqvPackage(request));
  std::string list;
  for (const std::int32_t order : orders) StrAppend(list, list.empty() ? "" : ",", order);
  calls_.push_back(service + " " + list);
  EXPECT_EQ(
      database().Text("select distinct trim(c_reentrust_status) from treentrusts where l_reentrust_serial_no in (" +
                      list + ")"),
      "7")
      << "sent without a claim: " << list;
  if (during_call_) during_call_();
  if (replies_.empty()) return PlaceAll(orders);
  const CallResult reply = replies_.front();
  replies_.pop_front();
  return reply;
}

}  // namespace reentrust::test
