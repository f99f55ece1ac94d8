// The window messages between host and task, and the records that they point to. All texts are GBK.
//
// The task sends from its worker threads and waits for the answer, so the host must not wait for a worker while it
// handles one. A record is valid only until the answer is given.
#pragma once

#include "reentrust/module.h"

enum {
  // To TaskWnd.
  WM_TASK_STOP = 1125,    // answers 10
  WM_TASK_CONFIG = 1231,  // opens the settings dialog; wParam: TASK_CONFIG_NOW or 0, lParam: parent window; answers 1

  // To HostWnd.
  WM_HOST_STATUS = 1124,       // wParam: THostStatusBlock*, lParam: 1; answers 0, or HOST_STATUS_PENDING
  WM_HOST_THREADCOUNT = 1232,  // wParam: TaskId, lParam: 1; answers the number of threads that run the task
  WM_HOST_USERMSG = 1329,      // wParam: THostUserMsgBlock*, lParam: TqvMsg*; only when the main handle is 0

  // To the main form.
  WM_HOST_MAINHANDLE = 1331,  // answers the main handle, or 0
  WM_HOST_CONNSTR = 1230,     // lParam: THostTextRecord*; only when the main handle is 0
  WM_HOST_MCADDR = 1332,      // lParam: THostTextRecord*; only when the main handle is 0
};

// A status of kind 6 whose text begins with this says that the task, stopping, holds nothing that is not on record: in
// its error log, or in the texts that the host has taken. It comes when threads stay in the module 40 s after the
// stop. A host that ends the process before every RunTollvane has returned waits for it, or for thread 1 to return.
#define TASK_STOP_RECORDED_TEXT "[AwaitSessions]"

// The answer to WM_HOST_STATUS of a host that has the text but has not yet put it where it keeps what it is told, as
// when its output fails. It then keeps the text, and writes it once it can. The task sends a line of the record
// (RecordNo above 0) again, with the same number, until the host gives another answer: only then does the line count as
// with the host. A host that keeps each text as it comes answers 0, and may ignore RecordNo.
enum { HOST_STATUS_PENDING = 2 };

// With any other wParam, WM_TASK_CONFIG answers at once and the dialog opens from the task's own queue.
enum { TASK_CONFIG_NOW = 1001 };

// A host with a main handle publishes two NUL-terminated texts in shared memory, under these names followed by the
// handle in decimal. It receives user messages at that handle as copy-data: "2", a sectioned SOH packet, and a NUL.
#define HOST_CONNECTION_STRING_BLOCK "OraConnectionStringShareMem"
#define HOST_MC_ADDRESS_BLOCK "McAddressShareMemName"
enum { HOST_BLOCK_SIZE = 2049 };

typedef struct THostStatusBlock {
  const TTaskHostRecord* HostRecord;
  int32_t Kind;  // 5 thread start or end, 6 error, 7 subscription, packing or service failure, 8 progress or hint
  const char* Text;
  uint32_t RecordNo;  // a line of the task's record: its number, from 1, the same each time it is sent; else 0
  // Every line of the record up to this number is in the task's error log, on the disk: a host may let go of those that
  // it keeps and has not yet put where it keeps what it is told. 0 when none is.
  uint32_t RecordsInFile;
  char Reserved[504];
} THostStatusBlock;
REENTRUST_SIZE_32(THostStatusBlock, 524);

typedef struct THostUserMsgBlock {
  const TTaskHostRecord* HostRecord;
  char Reserved[520];
} THostUserMsgBlock;
REENTRUST_SIZE_32(THostUserMsgBlock, 524);

// The host writes its answer into Buffer as NUL-terminated text.
typedef struct THostTextRecord {
  int32_t Reserved;
  int32_t BufferSize;
  char* Buffer;
} THostTextRecord;
REENTRUST_SIZE_32(THostTextRecord, 12);

// Null for an empty text; else the first character of a NUL-terminated text that a TCountedTextHeader precedes.
typedef const char* TCountedText;

typedef struct TCountedTextHeader {
  int32_t ReferenceCount;  // -1: not counted, so a host that keeps the text copies it
  int32_t Length;
} TCountedTextHeader;
static_assert(sizeof(TCountedTextHeader) == 8, "TCountedTextHeader");

// A message for a person.
typedef struct TqvMsg {
  int32_t MsgID;
  TCountedText MsgType;
  TCountedText MsgSubType;
  TCountedText MsgParameter;
  TCountedText MsgContent;
  TCountedText MsgDate;
  TCountedText MsgTime;
  TCountedText MsgSender;
  TCountedText MsgSenderID;
  TCountedText MsgName;
  TCountedText MsgImportant;
  TCountedText Receiver;
  TCountedText ReceiverID;
  int32_t MsgClientID;
  int32_t MsgModeType;
  int32_t MsgNo;
  int32_t MsgErrNo;
  TCountedText MsgErrModule;
  int32_t company_id;
  int32_t dept_id;
  TCountedText ReservedText;
  int32_t Reserved;
} TqvMsg;
REENTRUST_SIZE_32(TqvMsg, 88);
