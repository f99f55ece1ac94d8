// The one way to <windows.h>. Call the wide functions by their full names: the module's texts are GBK whatever the
// system's code page is.
#pragma once

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

// These need the one above.
#include <commctrl.h>
#include <sddl.h>

// A name of the module's own.
#undef TextOut
