// A small trading host: it loads the module, gives it threads, and prints what the task has to say.
#include "main.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <thread>

#include "commands.h"
#include "console.h"
#include "event_loop.h"
#include "guard.h"
#include "host.h"
#include "stop_deadline.h"
#include "support/text.h"
#include "support/text_out.h"

namespace reentrust::sim {
namespace {

// The task puts all that it has in hand on record within 41 s of taking the stop, unless its process is kept from
// running. A thread that a database driver keeps after this is left to it: once the task has said that all is on
// record, the process ends without it.
constexpr std::chrono::seconds kStopDeadline(55);

std::atomic<bool> stop_requested;

void RequestStop(int signal) {
  std::signal(signal, RequestStop);  // a second one must not cut the clean stop short
  stop_requested = true;
}

void PrintMonitor(const TMonitorForm& monitor) {
  for (const std::int32_t row : {1, 2}) {
    std::string line = row == 1 ? "monitor basket" : "monitor arbitrage";
    for (std::int32_t column = 1; column <= 4; ++column) {
      std::string cell;
      TextOut out = TextInto(cell);
      monitor.GetCell(monitor.Form, column, row, &out);
      StrAppend(line, ' ', cell);
    }
    PrintEvent(line);
  }
}

// Returns whether the task ran until it was asked to stop. Ends the process when a thread does not return in time. A
// thread that cannot be made stops the task, as a failure.
bool RunTask(const Host& host, EventLoop& loop, std::int32_t thread_count) {
  const TMonitorForm& monitor = host.monitor();
  if (loop.HasDisplay()) monitor.Show(monitor.Form);
  std::atomic<bool> stop_on_close = false;
  const platform::Message open_settings{WM_TASK_CONFIG, 0, static_cast<std::intptr_t>(host.main_window())};
  const CommandReader commands({{"settings", [&] { platform::Post(host.task_window(), open_settings); }},
                                {"stop", [] { stop_requested = true; }},
                                {"stop-on-close", [&] { stop_on_close = true; }}});

  std::atomic<std::int32_t> running = thread_count;
  std::atomic<bool> failed = false;
  std::atomic<bool> first_returned = false;
  StopDeadline deadline(
      kStopDeadline, stop_requested, running, [&] { return first_returned || host.StopRecorded(); },
      [] { return StandardOutput().HeldRecords(); });
  std::vector<std::jthread> threads;
  try {
    for (std::int32_t index = 1; index <= thread_count; ++index) {
      threads.emplace_back([&, index] {
        Guard([&] { host.RunThread(index); });
        if (index == 1 && !stop_requested) failed = true;  // thread 1 lasts as long as the task does
        if (index == 1) first_returned = true;
        --running;
        if (index == 1) deadline.Begin();  // the others are stopping, or have returned
      });
    }
  } catch (const std::exception& error) {
    Guard([&] {
      PrintError(StrCat("cannot make thread ", threads.size() + 1, " of ", thread_count, " for the task (",
                        error.what(), "); it is stopped"));
    });
    running -= thread_count - static_cast<std::int32_t>(threads.size());
    failed = true;
    stop_requested = true;
  }
  loop.RunUntil([&] {
    deadline.Beat();
    Guard([&] {
      if (stop_on_close && !monitor.IsVisible(monitor.Form)) stop_requested = true;
      // Again and again, because a stop that comes before thread 1 has started is lost.
      if (stop_requested && platform::Send(host.task_window(), {WM_TASK_STOP}) != 0) deadline.Begin();
    });
    return running == 0 || deadline.Passed();
  });
  Guard(platform::DispatchMessages);
  deadline.Finish([&] { Guard([&] { PrintMonitor(monitor); }); });
  return !failed;
}

int Run(const Options& options) {
  if (options.help) {
    std::cout << kUsage << '\n';
    return 0;
  }
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
#ifdef SIGHUP
  std::signal(SIGHUP, RequestStop);  // the terminal has gone, and with it the output, but not the orders in hand
#endif
  StartOutput();
  const std::unique_ptr<EventLoop> loop = MakeEventLoop();
  Host host(options);
  host.Load();
  if (RunTask(host, *loop, options.threads)) return 0;
  PrintError("the task has failed; the lines above and the error log say why");
  return 1;
}

}  // namespace

int Main(std::span<char* const> arguments) {
  int status = 1;
  try {
    status = Run(ParseOptions(arguments));
  } catch (const std::invalid_argument& error) {
    Guard([&] { PrintError(StrCat(error.what(), " (see --help)")); });
    status = 2;
  } catch (const std::exception& error) {
    PrintError(error.what());
  }
  FinishOutput();
  return status;
}

}  // namespace reentrust::sim
