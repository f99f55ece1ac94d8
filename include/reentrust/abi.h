// What every declaration at the module's boundary is made of. These headers are C11 or C++, but for messaging_sdk.h.
//
// On 32-bit Windows a function is __cdecl unless it is marked REENTRUST_STDCALL, and an export goes by its plain name.
#pragma once

#include <assert.h>
#include <stddef.h>
#include <stdint.h>

// <windows.h> turns TextOut into a macro. Taking that header in here lets a host include the two in either order.
#if defined(_WIN32) && !defined(REENTRUST_WITHOUT_WINDOWS_H)
#include <windows.h>
#undef TextOut
#endif

#ifdef __cplusplus
#define REENTRUST_EXTERN_C extern "C"
#else
#define REENTRUST_EXTERN_C
#endif

#ifdef _WIN32
#define REENTRUST_STDCALL __stdcall
#define REENTRUST_EXPORT REENTRUST_EXTERN_C __declspec(dllexport)
#else
#define REENTRUST_STDCALL
#define REENTRUST_EXPORT REENTRUST_EXTERN_C __attribute__((visibility("default")))
#endif

// Holds a record to the size that hosts rely on in the 32-bit build.
#define REENTRUST_SIZE_32(type, bytes) static_assert(sizeof(void*) != 4 || sizeof(type) == (bytes), #type)

// Names a window; 0 names none.
typedef uintptr_t WindowHandle;

// Carries text out of a library without sharing an allocator: the callee passes `owner` and its bytes to `assign`,
// which copies them.
typedef struct {
  void* owner;
  void (*assign)(void* owner, const char* data, size_t size);
} TextOut;
