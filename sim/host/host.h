#pragma once

#include <atomic>
#include <vector>

#include "console.h"
#include "options.h"
#include "platform/library.h"
#include "platform/shared_memory.h"
#include "platform/window.h"
#include "reentrust/messages.h"
#include "status_texts.h"

namespace reentrust::sim {

// What a trading host is to the module: a window that answers, two published texts, and the owner of the task. It
// belongs to the user-interface thread.
class Host {
 public:
  explicit Host(const Options& options);

  // Destroys the task and its windows, then unloads the module.
  ~Host();

  // Loads the module and calls InitTollvane. Throws when either fails.
  void Load();

  // For a worker thread.
  void RunThread(std::int32_t index) const { run_(record_.Task, index); }

  WindowHandle task_window() const { return record_.TaskWnd; }
  WindowHandle main_window() const { return window_.handle(); }
  const TMonitorForm& monitor() const { return *record_.MonitorForm; }

  // Whether the task has said, while stopping, that what its threads hold is on record.
  bool StopRecorded() const { return stop_recorded_; }

 private:
  struct Owned {
    void* object;
    void (*destroy)(void*);
  };

  std::intptr_t OnMessage(const platform::Message& message) noexcept;

  const std::int32_t threads_;
  platform::Window window_;  // main form, main handle and HostWnd in one
  platform::SharedBlock connection_string_;
  platform::SharedBlock message_centre_address_;
  THostApplication application_;
  TTaskHostRecord record_;
  std::optional<platform::Library> module_;
  RunTollvaneFunction* run_ = nullptr;
  std::vector<Owned> owned_;
  std::string init_error_;
  StatusTexts statuses_{StandardOutput()};
  std::atomic<bool> stop_recorded_ = false;
};

}  // namespace reentrust::sim
