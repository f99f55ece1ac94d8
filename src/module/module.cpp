// The two exports: the one place where the engine and the windows are put together.
#include "reentrust/module.h"

#include "engine/settings.h"
#include "engine/task.h"
#include "middleware/messaging/callbacks.h"
#include "middleware/service_call.h"
#include "platform/gbk.h"
#include "platform/library.h"
#include "support/date_text.h"
#include "support/text_out.h"
#include "ui/rules/views.h"

namespace reentrust {
namespace {

// Runs under the loader's lock, so it neither loads a library nor waits for a thread.
const struct LoadAndUnload {
  LoadAndUnload() { SetDateFormats(); }
  ~LoadAndUnload() { SetApplication(nullptr); }
} load_and_unload;

// The host destroys this last, just before it unloads the module. A callback object that the messaging library still
// holds needs the module's code. The pin is for good, since the last Release could not return into unloaded code.
struct UnloadGuard {
  ~UnloadGuard() {
    if (SdkCallbacks::AnyAlive()) platform::PinThisModule();
  }
};

// The monitor window with the plain C face that the host sees.
struct MonitorForm {
  static MonitorWindow& WindowOf(void* self) { return *static_cast<MonitorForm*>(self)->window; }

  std::unique_ptr<MonitorWindow> window = MakeMonitorWindow();
  TMonitorForm face{
      .Form = this,
      .Show = [](void* self) { AtTheBoundary([&] { WindowOf(self).Show(); }); },
      .IsVisible = [](void* self) -> std::int32_t { return WindowOf(self).IsVisible(); },
      .GetCell = [](void* self, std::int32_t column, std::int32_t row,
                    TextOut* text) { AtTheBoundary([&] { Assign(text, WindowOf(self).Cell(column, row)); }); },
  };

  // Nothing may cross into the host's C: what memory keeps from being done is not done.
  static void AtTheBoundary(const auto& step) noexcept {
    try {
      step();
    } catch (...) {
    }
  }
};

template <typename Object>
Object& HandOver(const THostApplication& application, std::unique_ptr<Object> object) {
  Object& owned = *object;
  application.Own(application.Host, object.release(), [](void* pointer) { delete static_cast<Object*>(pointer); });
  return owned;
}

void CreateTask(TTaskHostRecord& record) {
  const THostApplication& application = *record.HostApplication;
  SetApplication(&application);
  const TuxedoClient tuxedo = BindTuxedo();
  GetServiceLibrary();  // missing now is better than missing after a claim

  HandOver(application, std::make_unique<UnloadGuard>());
  MonitorForm& monitor = HandOver(application, std::make_unique<MonitorForm>());
  monitor.window->SetCaption("撤补监控窗口");
  gTaskNo = record.TaskNo;
  gConnectionString = GetConnectionString();
  TTranReentrustTask& task = HandOver(application, std::make_unique<TTranReentrustTask>(
                                                       record, monitor.window->Handle(), tuxedo, MakeSettingsDialog()));

  record.MonitorForm = &monitor.face;
  record.Task = &task;
  record.TaskWnd = task.Handle();
}

// Why the task could not be made; null when it is not a std::exception. No exception may cross the boundary: a text
// that memory cannot hold gives way to a fixed one.
void TellHostWhy(const THostApplication& application, const std::exception* error) noexcept {
  std::string text;
  const char* why = "unknown exception";
  try {
    if (error) {
      text = platform::ErrorText(*error);
      why = text.c_str();
    }
  } catch (...) {
    why = "内存不足，出错信息未能取得。";
  }
  try {
    application.HandleException(application.Host, why);
  } catch (...) {
    // A host that could not keep the text still has the 0, which says that there is no task.
  }
}

}  // namespace
}  // namespace reentrust

REENTRUST_EXPORT int32_t REENTRUST_STDCALL InitTollvane(TTaskHostRecord* record) {
  try {
    reentrust::CreateTask(*record);
    return 1;
  } catch (const std::exception& error) {
    reentrust::TellHostWhy(*record->HostApplication, &error);
  } catch (...) {
    reentrust::TellHostWhy(*record->HostApplication, nullptr);
  }
  return 0;
}

REENTRUST_EXPORT void REENTRUST_STDCALL RunTollvane(void* task, int32_t index) {
  static_cast<reentrust::TTranReentrustTask*>(task)->Excute(index);
}
