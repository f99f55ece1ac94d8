#include <type_traits>

#include "reentrust/libraries.h"
#include "reentrust/messages.h"
#include "reentrust/messaging_sdk.h"

// As a host does, after the boundary.
#include <windows.h>

static_assert(sizeof(TextOut) == 8 && sizeof(WindowHandle) == sizeof(HWND));

// The conventions that messaging_sdk.h promises are the compiler's defaults.
struct Adapter : IReferenceCounted {
  int32_t __thiscall Release() override;
};
static_assert(std::is_same_v<NewESBMessageFunction, IESBMessage* __cdecl(int32_t)>);
