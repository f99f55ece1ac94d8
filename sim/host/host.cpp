/*
 * Stands between the module and the console: it publishes the two texts, fills the record that
 * InitTollvane receives, and answers the messages that the task sends to the host's window. Load
 * must succeed before RunThread or the accessors to the task are used, since they read what it and
 * the module fill in. The record points into the Host itself, which therefore has to stay where it
 * is.
 */
#include "host.h"

#include "console.h"
#include "guard.h"
#include "sim/message_centre/control.h"
#include "support/soh_packet.h"
#include "support/text.h"

namespace reentrust::sim {
namespace {

void PrintUserMessage(const platform::CopyData& copy) {
  const std::string_view payload(static_cast<const char*>(copy.data), copy.size);
  try {
    TUnPackEx packet;
    // A payload of 10 bytes yields the 8 from index 1. On an empty one substr throws
    // std::out_of_range, which is reported below as unreadable.
    packet.SetBuffer(payload.substr(1, payload.size() - 2));  // between the prefix and the NUL
    PrintEvent(StrCat("message ", packet.FieldByName("Receiver").AsString(), ' ',
                      packet.FieldByName("MsgContent").AsString()));
  } catch (const std::bad_alloc&) {
    // Left to the Guard in OnMessage, which notes it without allocating.
    throw;
  } catch (const std::exception& error) {
    PrintError(StrCat("unreadable user message: ", error.what()));
  }
}

}  // namespace

// The window comes before the blocks and records because its handle goes into them.
Host::Host(const Options& options)
    : threads_(options.threads),
      window_([this](const platform::Message& message) { return OnMessage(message); }),
      connection_string_(StrCat(HOST_CONNECTION_STRING_BLOCK, window_.handle()), options.database + '\0'),
      message_centre_address_(StrCat(HOST_MC_ADDRESS_BLOCK, window_.handle()), StrCat(kMessageCentreAddress, '\0')),
      application_{
          .Host = this,
          .MainForm = window_.handle(),
          .Own =
              [](void* self, void* object, void (*destroy)(void*)) {
                static_cast<Host*>(self)->owned_.push_back({object, destroy});
              },
          .HandleException = [](void* self, const char* message) { static_cast<Host*>(self)->init_error_ = message; },
      },
      record_{.HostWnd = window_.handle(),
              .TaskId = options.task,
              .HostApplication = &application_,
              .TaskNo = options.task} {}

// Last registered, first destroyed, and all of it before the module is unloaded, since the destroy
// functions may be code of the module.
Host::~Host() {
  for (; !owned_.empty(); owned_.pop_back()) owned_.back().destroy(owned_.back().object);
  if (module_) std::move(*module_).Unload();
}

void Host::Load() {
  module_ = platform::Library::Load("reentrust.dll");
  if (!module_) throw std::runtime_error("cannot load the module reentrust from the host's folder");
  auto* init = module_->Find<InitTollvaneFunction>("InitTollvane");
  run_ = module_->Find<RunTollvaneFunction>("RunTollvane");
  if (!init || !run_) throw std::runtime_error("the module lacks InitTollvane or RunTollvane");
  // During this call the module may report through HandleException, which leaves in init_error_
  // the text used here.
  if (init(&record_) != 1) throw std::runtime_error("the task cannot start: " + init_error_);
}

// Must not throw: the task's threads wait for its answers.
std::intptr_t Host::OnMessage(const platform::Message& message) noexcept {
  switch (message.id) {
    case WM_HOST_MAINHANDLE:
      return static_cast<std::intptr_t>(window_.handle());
    case WM_HOST_THREADCOUNT:
      return threads_;
    case WM_HOST_STATUS: {
      const auto& status = *reinterpret_cast<const THostStatusBlock*>(message.wparam);
      if (status.Kind == 6 && std::string_view(status.Text).starts_with(TASK_STOP_RECORDED_TEXT)) stop_recorded_ = true;
      return statuses_.Take(status);
    }
    case platform::kCopyDataMessage:
      // Guard keeps a failure to print from escaping this noexcept function; the sender gets 1
      // either way.
      Guard([&] { PrintUserMessage(*reinterpret_cast<const platform::CopyData*>(message.lparam)); });
      return 1;
    default:
      return 0;
  }
}

}  // namespace reentrust::sim
