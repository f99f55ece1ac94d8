// The outside functions that the module finds by name at run time. All texts are GBK. Any thread may call them, and
// several may do so at once.
#pragma once

#include "reentrust/abi.h"

// v5pubfunc, the service-call library. A call returns 0 when the service answered, and `reply` is then its answer;
// otherwise `reply` is the failure text. It runs in the calling thread's Tuxedo context.
typedef int32_t CallServiceBFunction(const char* service, const char* request, TextOut* reply, uint8_t, int32_t,
                                     int32_t);                                                   // _CallServiceB
typedef int32_t CallServiceEFunction(const char* service, const char* request, TextOut* reply);  // _CallServiceE
typedef void qvGetColFunction(const char* line, int32_t column, char separator, TextOut* out);   // counted from 1
typedef int32_t StrToIntNEFunction(const char* text);

// wtuxws32, the Tuxedo workstation client; its context functions may also come from libwsc.
enum { TPMULTICONTEXTS = 32, TUXEDO_NAME_LENGTH = 30 };

typedef struct TPINIT {
  char usrname[TUXEDO_NAME_LENGTH + 2];
  char cltname[TUXEDO_NAME_LENGTH + 2];
  char passwd[TUXEDO_NAME_LENGTH + 2];
  char grpname[TUXEDO_NAME_LENGTH + 2];
  long flags;
  long datalen;
  long data;
} TPINIT;

typedef int REENTRUST_STDCALL tpinitFunction(TPINIT* info);
typedef int REENTRUST_STDCALL tptermFunction(void);
typedef char* REENTRUST_STDCALL tpallocFunction(const char* type, const char* subtype, long size);
typedef void REENTRUST_STDCALL tpfreeFunction(char* buffer);
typedef int REENTRUST_STDCALL gettperrnoFunction(void);
typedef const char* REENTRUST_STDCALL tpstrerrorFunction(int error);
typedef int REENTRUST_STDCALL tpgetctxtFunction(long* context, long flags);
typedef int REENTRUST_STDCALL tpsetctxtFunction(long context, long flags);

// pubfunmodel, the host's log library.
typedef void REENTRUST_STDCALL qvwritelogFunction(const char* text, const char* second, int32_t level);

// vc_ssh_ext_lib, the address library. `family` is 4 or 6; both buffers are zeroed.
enum { GET_IP_BUFFER_SIZE = 257 };
typedef int32_t REENTRUST_STDCALL get_ipFunction(int32_t family, char* address, char* second);

// qvmessagebox, the skinned message box, with the flags and results of the Windows one. It is used when the host
// executable exports qvGetSkinValues and that answers other than 0. Only the user-interface thread calls these two.
typedef int32_t REENTRUST_STDCALL QvMessageBoxFunction(const char* text, const char* caption, uint32_t flags);
typedef uint8_t REENTRUST_STDCALL qvGetSkinValuesFunction(void);

// An optional export of the host executable, called before every service call.
typedef void REENTRUST_STDCALL running_logFunction(const char* module, const char* unused, const char* service);

// Optional exports of the host executable, asked before every connection to the message centre. A host that lacks one
// of them connects without certificates.
typedef void REENTRUST_STDCALL GetSecurityLevelFunction(TextOut* level);  // "ssl" or "none"
typedef void REENTRUST_STDCALL GetCertFileFunction(TextOut* file);
typedef void REENTRUST_STDCALL GetCertPassFunction(TextOut* password);
