#include "engine/task.h"

#include <algorithm>
#include <array>
#include <thread>

#include "engine/push/subscription.h"
#include "engine/roles/processing_role.h"
#include "engine/roles/query_role.h"
#include "engine/settings.h"
#include "engine/sql/reference_loader.h"
#include "middleware/service_call.h"
#include "platform/gbk.h"
#include "support/delay.h"
#include "support/system_parameters.h"

namespace reentrust {
namespace {

constexpr std::chrono::milliseconds kStartPause(500);
constexpr std::chrono::milliseconds kWatchdogPause(1000);

struct Role {
  const std::atomic<std::int32_t>& threads;
  std::string_view name;
  std::string_view logged_end;
  std::string_view reported_end;
  void (*run)(TaskState& task, int index, const TuxedoClient& tuxedo);
};

// In the order of their thread indexes, from 2 on.
constexpr std::array<Role, 4> kRoles = {{
    {gReentrustSetting.iEntMltQueryCount, "撤补服务篮子委托数据查询", "线程束运行。", "线程束运行。",
     [](TaskState& task, int index, const TuxedoClient&) { QueryEntrustData(task, index); }},
    {gReentrustSetting.iEntCmmtftrQueryCount, "撤补服务组合套利委托数据查询", "线程束运行。", "线程束运行。",
     [](TaskState& task, int index, const TuxedoClient&) { QueryCmmtftrEntrustData(task, index); }},
    {gReentrustSetting.iEntMltDealCount, "撤补服务篮子委托处理", "线程结束运行。", "结束运行。", DealReentrustData},
    {gReentrustSetting.iEntCmmtftrDealCount, "撤补服务组合套利委托处理", "线程结束运行。", "结束运行。",
     DealCmmtftrReentrustData},
}};

const Role* RoleOf(int index) {
  std::int64_t last = 1;
  for (const Role& role : kRoles) {
    last += role.threads;
    if (index > 1 && index <= last) return &role;
  }
  return nullptr;
}

}  // namespace

TTranReentrustTask::TTranReentrustTask(const TTaskHostRecord& host, WindowHandle monitor, const TuxedoClient& tuxedo,
                                       std::unique_ptr<SettingsDialog> config_form)
    : state_(host, monitor, log_),
      tuxedo_(tuxedo),
      FConfigForm(std::move(config_form)),
      window_([this](const platform::Message& message) { return OnMessage(message); }) {
  watchdog_.emplace(state_);
}

TTranReentrustTask::~TTranReentrustTask() {
  watchdog_.reset();  // it looks at the shared connection
  ReleaseSharedQuery();
  ReleaseCallServiceLog();
}

std::intptr_t TTranReentrustTask::OnMessage(const platform::Message& message) {
  switch (message.id) {
    case WM_TASK_STOP:
      state_.RequestStop();
      return 10;
    case WM_TASK_CONFIG:
      WMShowConfig(message);
      return 1;
    default:
      return 0;
  }
}

void TTranReentrustTask::WMShowConfig(const platform::Message& message) {
  if (message.wparam != TASK_CONFIG_NOW) {
    platform::Post(Handle(), {WM_TASK_CONFIG, TASK_CONFIG_NOW, message.lparam});
    return;
  }
  if (std::exchange(showing_config_, true)) return;  // this message came through the dialog's own modal loop
  const WindowHandle parent = message.lparam > 1 ? static_cast<WindowHandle>(message.lparam) : 0;
  platform::SetWindowEnabled(parent, false);
  FConfigForm->ShowModal(parent);
  platform::SetWindowEnabled(parent, true);
  showing_config_ = false;
}

void TTranReentrustTask::Excute(int index) noexcept {
  if (index > 1) std::this_thread::sleep_for(kStartPause);  // thread 1 clears the flags of an earlier run meanwhile
  try {
    if (index == 1 ? RunFirstThread() : RunOtherThread(index)) log_.WriteDetailLog("线程[", index, "]Excute结束");
  } catch (const std::exception& error) {
    Fail(index, &error);
  } catch (...) {
    Fail(index, nullptr);
  }
  if (index == 1) AwaitRecord();
}

// However thread 1 ends, the host may end the process once it has returned.
void TTranReentrustTask::AwaitRecord() noexcept {
  for (;;) {
    try {
      AwaitSessions(*watchdog_);
      return;
    } catch (...) {
      state_.sessions.OutOfMemory();  // all that can fail here is an allocation
    }
  }
}

void TTranReentrustTask::Fail(int index, const std::exception* error) noexcept {
  try {
    const std::string text = error ? platform::ErrorText(*error) : "unknown exception";
    state_.Report(StatusKind::kError, "转换机运行出错，出错信息：", text);
    log_.WriteErrorLog("转换机线程[", index, "]运行出错，出错信息：", text);
  } catch (...) {
    state_.sessions.OutOfMemory();  // the task stops without the texts
  }
  state_.RequestStop();
  state_.FInitDone = false;
}

bool TTranReentrustTask::RunFirstThread() {
  state_.ClearStop();
  state_.FInitDone = false;
  state_.Report(StatusKind::kThread, "线程[1]，初始化消息订阅线程开始运行。");
  log_.WriteDetailLog("线程[1]初始化消息订阅线程开始运行。");
  if (!InitAndWatch()) return false;
  log_.WriteDetailLog("线程[1]处理线程结束");
  return true;
}

// However it ends. Nothing here reports from a destructor, where a failed allocation would end the process.
bool TTranReentrustTask::InitAndWatch() {
  const auto finish = [this] {
    state_.RequestStop();
    state_.Report(StatusKind::kThread, "线程[1]，初始化消息订阅线程结束运行。");
    log_.WriteDetailLog("线程1初始化消息订阅线程结束运行");
  };
  bool watched = false;
  try {
    watched = SubscribeAndWatch();
  } catch (...) {
    finish();
    throw;
  }
  finish();
  return watched;
}

bool TTranReentrustTask::SubscribeAndWatch() {
  Subscription subscription(state_);
  if (!IniVar(subscription)) return false;
  blocking_settings_.clear();
  ReportBlockingSettings();
  state_.Report(StatusKind::kThread, "线程[1]，初始化成功。");
  state_.FInitDone = true;
  while (!state_.FStop) {
    try {
      subscription.KeepAlive();
      ReportBlockingSettings();  // the dialog loads them again
    } catch (const std::bad_alloc&) {
      state_.sessions.OutOfMemory();  // and the next round tries again
    }
    Delay(kWatchdogPause);
  }
  log_.WriteDetailLog("线程[1]处理线程开始释放对象");
  return true;
}

bool TTranReentrustTask::RunOtherThread(int index) {
  const std::string thread = StrCat("线程[", index, "]");
  log_.WriteDetailLog(thread, "进入。");
  while (!state_.FInitDone && !state_.FStop) Delay(kStartPause);
  if (state_.FStop) return false;
  const Role* role = RoleOf(index);
  if (!role) return true;

  log_.WriteDetailLog(thread, role->name, "线程开始运行。");
  state_.Report(StatusKind::kThread, thread, "，", role->name, "线程开始运行。");
  const auto finish = [&] { state_.Report(StatusKind::kThread, thread, "，", role->name, role->reported_end); };
  try {
    role->run(state_, index, tuxedo_);
    log_.WriteDetailLog(thread, role->name, role->logged_end);
  } catch (...) {
    finish();
    throw;
  }
  finish();
  log_.WriteDetailLog(thread, "处理线程结束");
  return true;
}

bool TTranReentrustTask::IniVar(Subscription& subscription) {
  const platform::Tick start = platform::TickCount();
  StartCallServiceLog();  // its threads are the task's own, and are made before any row is in hand
  if (!CheckThreadCount()) return false;
  const SettingValues checked = CurrentSettings();
  LoadConfig();
  if (CurrentSettings() != checked && !CheckThreadCount()) return false;  // else a role could be left without a thread

  const SystemParameters parameters = state_.RefreshParameters();
  log_.WriteDetailLog("[IniVar]查询系统参数[FsSys70013=", parameters.FsSys70013, "][FsSys70002=", parameters.FsSys70002,
                      "]");
  // What an earlier run left is still waiting in the table, but for a claimed row that it did not put on record.
  CancelRetries(state_);
  state_.FReEntrustSerialNoList.Clear();
  if (subscription.InitSubscribe() == SubscribeResult::kNoAddress) return false;
  LoadReferenceData();
  log_.WriteNatureLog("[IniVar]初始化基础信息耗时=", platform::TicksSince(start));
  return true;
}

bool TTranReentrustTask::CheckThreadCount() const {
  gHostThreadCount = GetHostThreadCount(state_.FHostRecord);
  std::int64_t needed = 1;
  for (const Role& role : kRoles) needed += role.threads;
  state_.log.WriteDetailLog("[IniVar]查询获取线程数：", gHostThreadCount, "，配置最小线程数：", needed);
  if (needed <= gHostThreadCount) return true;
  state_.ReportError("初始化失败,数据库中配置线程数[", gHostThreadCount, "]少于转换机配置线程数[", needed, "]。");
  return false;
}

void TTranReentrustTask::ReportBlockingSettings() {
  const std::vector<std::string> reported = std::exchange(blocking_settings_, BlockingSettings());
  for (const std::string& text : blocking_settings_) {
    if (std::ranges::count(reported, text) == 0) state_.ReportError(text);
  }
}

void TTranReentrustTask::LoadReferenceData() {
  DbSession db(state_);
  for (const auto& [name, load] :
       {std::pair{"证券类别", &LoadStockType}, {"委托方向", &LoadEntrustDirection}, {"证券信息", &LoadStockInfo}}) {
    state_.Report(StatusKind::kHint, "加载", name, "数据开始。");
    load(db);
    state_.Report(StatusKind::kHint, "加载", name, "数据结束。");
  }
}

}  // namespace reentrust
