#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "engine/roles/session_watchdog.h"
#include "engine/settings_dialog.h"
#include "engine/state/task_state.h"
#include "middleware/tuxedo.h"
#include "platform/window.h"

namespace reentrust {

class Subscription;

// The task that the host runs. It owns what its threads share, and gives each thread its role.
//
// It is created and destroyed on the user-interface thread, where its window takes WM_TASK_STOP and WM_TASK_CONFIG. The
// host destroys it only after every Excute has returned.
class TTranReentrustTask {
 public:
  TTranReentrustTask(const TTaskHostRecord& host, WindowHandle monitor, const TuxedoClient& tuxedo,
                     std::unique_ptr<SettingsDialog> config_form);
  ~TTranReentrustTask();

  WindowHandle Handle() const { return window_.handle(); }

  // The routine of host thread `index`. Thread 1 initialises the task and then watches the subscription; the others
  // wait for that and take their roles in order. An error that escapes a role is reported, and stops the whole task.
  // However it ends, thread 1 returns only once what the task's threads hold is on record
  // (SessionWatchdog::FinishStop).
  void Excute(int index) noexcept;

 private:
  std::intptr_t OnMessage(const platform::Message& message);
  void WMShowConfig(const platform::Message& message);

  // These return false when the task stopped before the thread had its role.
  bool RunFirstThread();
  bool RunOtherThread(int index);

  bool InitAndWatch();
  bool SubscribeAndWatch();
  void AwaitRecord() noexcept;
  bool IniVar(Subscription& subscription);
  bool CheckThreadCount() const;
  void LoadReferenceData();
  void ReportBlockingSettings();
  // For an error that escaped thread `index`, null when it is not a std::exception.
  void Fail(int index, const std::exception* error) noexcept;

  TaskLog log_;
  TaskState state_;
  std::optional<SessionWatchdog> watchdog_;  // for as long as the task lasts, whatever becomes of its threads
  const TuxedoClient tuxedo_;
  std::unique_ptr<SettingsDialog> FConfigForm;
  bool showing_config_ = false;
  std::vector<std::string> blocking_settings_;  // what thread 1 has reported
  platform::Window window_;
};

}  // namespace reentrust
