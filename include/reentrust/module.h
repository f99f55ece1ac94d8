// The module as a host sees it. All texts are GBK.
//
// The host calls InitTollvane once, then RunTollvane on each of its worker threads. It stops the task by sending
// WM_TASK_STOP to TaskWnd and keeps answering messages until every RunTollvane has returned, or until thread 1 has
// returned or the task has sent TASK_STOP_RECORDED_TEXT, should it have to end the process without the others. Then it
// destroys what it was given to own, and only then unloads the library. If the messaging library still holds one of the
// module's callback objects by then, the module stays in memory until the process ends.
#pragma once

#include "reentrust/abi.h"

// The host's application object. It outlives the task.
typedef struct THostApplication {
  void* Host;  // the host's own; the first argument of the functions below
  WindowHandle MainForm;

  // [ui-thread] Takes over `object`. The host destroys such objects on this thread, the last one first.
  void (*Own)(void* host, void* object, void (*destroy)(void* object));

  // [ui-thread] Receives the error that ends InitTollvane, since an exception cannot cross this boundary.
  void (*HandleException)(void* host, const char* message);
} THostApplication;

// The monitor window. The host decides whether to show it.
typedef struct TMonitorForm {
  void* Form;  // the first argument of the functions below

  // [ui-thread]
  void (*Show)(void* form);

  // [ui-thread] Non-zero from Show until the operator closes the window.
  int32_t (*IsVisible)(void* form);

  // [ui-thread] The text of a cell of the grid, counted from 0 with the headings; empty outside the grid, and where
  // memory runs out. Show does nothing then.
  void (*GetCell)(void* form, int32_t column, int32_t row, TextOut* text);
} TMonitorForm;

// The host keeps this record alive and in place for as long as the task exists.
typedef struct TTaskHostRecord {
  WindowHandle HostWnd;               // in: receives status texts and the thread-count query
  int32_t TaskId;                     // in: the task's identity at the host
  THostApplication* HostApplication;  // in
  TMonitorForm* MonitorForm;          // out
  void* Task;                         // out: the first argument of RunTollvane
  WindowHandle TaskWnd;               // out: receives WM_TASK_STOP and WM_TASK_CONFIG
  int32_t TaskNo;                     // in: the key of the task's settings, above 0
} TTaskHostRecord;
REENTRUST_SIZE_32(TTaskHostRecord, 28);

// [ui-thread] Creates the task and its windows and fills the record's outputs. Returns 1, or 0 after HandleException.
typedef int32_t REENTRUST_STDCALL InitTollvaneFunction(TTaskHostRecord* record);

// [worker-thread] Plays the role of thread `index`, counted from 1, and returns when the task stops.
typedef void REENTRUST_STDCALL RunTollvaneFunction(void* task, int32_t index);
