/*
 * Takes due orders from the head of the shared work list and sends them as baskets or singly.
 * RunOrderPass builds one OrderPass for each pass; Run moves rows out of the list under its lock,
 * sorts them into four lists or two single slots, and sends them once the lock is released. Rows
 * stay in those members until they are handed on, which is how RecoverRows finds what an exception
 * left behind.
 */
#include <algorithm>

#include "engine/process/dispatch.h"
#include "engine/process/retry.h"
#include "engine/roles/passes.h"
#include "engine/settings.h"

namespace reentrust {
namespace {

using enum DealKind;

constexpr std::string_view kRoutine = "[DealReentrustData]";

class OrderPass {
 public:
  explicit OrderPass(Worker& worker)
      : worker_(worker), log_(worker.log()), tag_(StrCat(kRoutine, "线程[", worker.index, "]")) {}

  void Run() {
    const platform::Tick start = platform::TickCount();
    log_.WriteDetailLog(tag_, "FReEntrustOrderList数据条数：", worker_.task.WaitingOrders());
    worker_.parameters = worker_.task.RefreshParameters();
    log_.WriteDetailLog(tag_, "FReEntrustOrderList[FsSys70013=", worker_.parameters.FsSys70013,
                        "][FsSys70002=", worker_.parameters.FsSys70002, "]");
    const std::size_t start_count = worker_.task.WaitingOrders();
    log_.WriteNatureLog("线程[", worker_.index, "]开始非套利处理", start_count, "条");
    Fetch();
    if (unsupported_) FailUnsupported();
    log_.WriteDetailLog(tag_, "iDealType=", alone_ ? 2 : 1);
    HandOn();
    log_.WriteNatureLog("线程[", worker_.index, "]非套利处理", start_count, "条，耗时=", platform::TicksSince(start));
  }

  // Whatever the pass still holds has not been sent.
  void RecoverRows(std::string_view error_text) {
    // The null test skips a slot that was never filled, or whose row has been moved on as
    // FailUnsupported does.
    const auto recover = [&](Row& row, SvcKind kind) {
      if (row) Recover(worker_, std::move(row), error_text, kind);
    };
    recover(alone_, SvcKind::kSingle);
    recover(unsupported_, SvcKind::kBasket);
    for (Row& row : aEntrustSingleList) recover(row, SvcKind::kSingle);
    for (Rows* basket : {&aEntrustList, &aSPFuturesEntrustList, &aHKEntrustList}) {
      for (Row& row : *basket) recover(row, SvcKind::kBasket);
    }
  }

 private:
  // The order of the conditions matters: front() is read only once the list is known to hold a
  // row, and a filled alone_ or unsupported_ ends the fetch before another row is judged. The lock
  // covers the sorting, but not the sending.
  void Fetch() {
    const std::lock_guard lock(worker_.task.FOrderListLock);
    std::deque<Row>& list = worker_.task.FReEntrustOrderList;
    while (!list.empty() && !alone_ && !unsupported_ && HasRoom(list.size()) && IsDue(*list.front())) {
      Sort(std::move(list.front()));
      list.pop_front();
    }
  }

  bool HasRoom(std::size_t waiting) const {
    const std::int32_t limit = gReentrustSetting.iBasketSvcCount;
    log_.WriteDetailLog(tag_, "FReEntrustOrderList.Count =", waiting, ",aEntrustList.Count=", aEntrustList.size(),
                        ",aEntrustSingleList.Count=", aEntrustSingleList.size(),
                        ",aSPFuturesEntrustList.Count=", aSPFuturesEntrustList.size(),
                        ",aHKEntrustList.Count=", aHKEntrustList.size(), ",iBasketSvcCount =", limit,
                        ",iIndex=", fetched_);
    // The fullest list decides, not the total: with a limit of 3, sizes 2, 0, 1, 0 admit another
    // row and 3, 0, 1, 0 do not. std::cmp_less compares by value, so a negative limit fetches
    // nothing instead of turning into a huge unsigned number.
    return std::cmp_less(
        std::max({aEntrustList.size(), aEntrustSingleList.size(), aSPFuturesEntrustList.size(), aHKEntrustList.size()}),
        limit);
  }

  bool IsDue(const TEntrustData& row) const {
    const std::int64_t waited = WaitedMs(log_, tag_, row);
    // A zero stamp or a zero wait makes the row due at once. Otherwise the wait must exceed the
    // back-off: if that is 500 ms, 500 is too early and 501 is due.
    return row.l_last_call_time == 0 || waited == 0 || waited > BackOffMs(row);
  }

  void Sort(Row row) {
    worker_.db.TakeRetry(*row);
    const OrderTraits order = worker_.Traits(*row);
    const DealKind kind = JudgeCallSvc(order);
    log_.WriteDetailLog(tag_, "JudgeCallSvc(c_market_no=", order.market, ",c_busin_class=", order.busin_class,
                        ",c_entrust_direction=", order.direction, ",c_launch_flag=", order.launch_flag,
                        ",c_is_cmmiftr=", order.combination_flag, ",70013=", order.sys70013, ")=", kind);
    // Position matters for a single order: as the pass's first row it fills alone_ and ends the
    // fetch, but after a MLT_ENTR_NORMAL row it joins aEntrustSingleList and the fetch goes on.
    Rows* list = ListFor(kind);
    if (!list) {
      unsupported_ = std::move(row);
    } else if (list == &aEntrustSingleList && fetched_ == 0) {
      alone_ = std::move(row);  // leaves the rows behind it to the other threads
      log_.WriteDetailLog(tag_, "single-iDealType=2");
    } else {
      list->push_back(std::move(row));
      log_.WriteDetailLog(tag_, "iFetchCount=", ++fetched_);
    }
  }

  Rows* ListFor(DealKind kind) {
    if (kind == MLT_ENTR_NORMAL) return &aEntrustList;
    if (kind == MLT_ENTR_COMMODITY) return &aSPFuturesEntrustList;
    if (kind == MLT_ENTR_HKBSK) return &aHKEntrustList;
    return kind == SINGLE_ENTR || kind == FINSEC_ENTR ? &aEntrustSingleList : nullptr;
  }

  void FailUnsupported() {
    const std::string text =
        StrCat(worker_.Name(), "出错，不支持该业务补单，原委托序号=", unsupported_->l_re_cancel_serial_no);
    worker_.task.ReportError(text);
    unsupported_->vc_error_msg = text;
    unsupported_->vc_mc_error_msg.clear();
    ReDealEntrustData(worker_, std::move(unsupported_), text, SvcKind::kBasket);
  }

  // When alone_ is set the four lists are empty, since it is filled only while fetched_ is 0. The
  // single list is first offered whole; whatever that call leaves in it goes row by row.
  void HandOn() {
    if (alone_) DealSingleSvc(worker_, alone_);
    HandOnBasket(MLT_ENTR_NORMAL);
    if (!aEntrustSingleList.empty()) DealSingleSvc(worker_, aEntrustSingleList);
    for (Row& without_service : aEntrustSingleList) DealSingleSvc(worker_, without_service);
    HandOnBasket(MLT_ENTR_COMMODITY);
    HandOnBasket(MLT_ENTR_HKBSK);
  }

  // A basket of one goes as a single order where it can.
  void HandOnBasket(DealKind kind) {
    Rows& rows = *ListFor(kind);
    // If this call leaves the row in the list, the row goes on below as a basket of one.
    if (rows.size() == 1 && kind != MLT_ENTR_HKBSK) DealSingleSvc(worker_, rows);
    if (rows.empty()) return;
    log_.WriteDetailLog(tag_, "DealBasketSvc begin,", BasketLabel(kind), ",Count=", rows.size());
    DealBasketSvc(worker_, rows, kind);
    log_.WriteDetailLog(tag_, "DealBasketSvc end,", BasketLabel(kind));
  }

  Worker& worker_;
  TaskLog& log_;
  const std::string tag_;
  Rows aEntrustList;
  Rows aEntrustSingleList;
  Rows aSPFuturesEntrustList;
  Rows aHKEntrustList;
  std::size_t fetched_ = 0;  // rows in the four lists
  Row alone_;                // either of these two ends the fetch
  Row unsupported_;
};

}  // namespace

void RunOrderPass(Worker& worker) {
  if (worker.task.WaitingOrders() == 0) return;
  // Built outside the try block, so that its rows outlive the unwinding and the handler can
  // recover them.
  OrderPass pass(worker);
  try {
    pass.Run();
  } catch (const std::exception& error) {
    pass.RecoverRows(ReportPassError(worker, kRoutine, error));
  }
}

}  // namespace reentrust
