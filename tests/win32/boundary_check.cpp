// Compiling is the test.
#include "reentrust/libraries.h"
#include "reentrust/messages.h"
#include "reentrust/messaging_sdk.h"

// As a host does, after the boundary.
#include <windows.h>

static_assert(sizeof(TextOut) == 8 && sizeof(WindowHandle) == sizeof(HWND));
