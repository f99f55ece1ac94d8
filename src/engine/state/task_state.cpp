#include "engine/state/task_state.h"

#include <tuple>

#include "platform/window.h"
#include "support/system_parameters.h"

namespace reentrust {

void TaskState::Count(TMonitroMessage counts) const {
  auto message = std::make_unique<TMonitroMessage>(std::move(counts));
  if (platform::Post(FMonitorForm, {WM_MONITOR_MESSAGE, reinterpret_cast<std::uintptr_t>(message.get())})) {
    std::ignore = message.release();  // the window's now
  }
}

SystemParameters TaskState::Parameters() const {
  const std::lock_guard lock(parameters_mutex_);
  return parameters_;
}

SystemParameters TaskState::RefreshParameters() {
  const SystemParameters fresh{GetSysParam(70013, "0", FStop), GetSysParam(70002, "0", FStop)};
  const std::lock_guard lock(parameters_mutex_);
  return parameters_ = fresh;
}

std::size_t TaskState::WaitingOrders() const {
  const std::lock_guard lock(FOrderListLock);
  return FReEntrustOrderList.size();
}

void TaskState::RequestStop() {
  std::int64_t none = -1;
  stop_tick_.compare_exchange_strong(none, platform::TickCount());
  FStop = true;
}

platform::Tick TaskState::StopTick() const {
  const std::int64_t tick = stop_tick_;
  return tick < 0 ? platform::TickCount() : static_cast<platform::Tick>(tick);
}

void TaskState::ClearStop() {
  FStop = false;
  stop_tick_ = -1;
}

Row TaskState::PopOrder() {
  const std::lock_guard lock(FOrderListLock);
  if (FReEntrustOrderList.empty()) return nullptr;
  Row row = std::move(FReEntrustOrderList.front());
  FReEntrustOrderList.pop_front();
  return row;
}

}  // namespace reentrust
