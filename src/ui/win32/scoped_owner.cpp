#include "ui/win32/scoped_owner.h"

namespace reentrust {
namespace {

HWND owned_window;

void SetOwner(HWND owner) { SetWindowLongPtrW(owned_window, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner)); }

// An owner takes its windows with it, and only a hook can refuse that.
LRESULT CALLBACK RefuseDestruction(int code, WPARAM wparam, LPARAM lparam) {
  if (code != HCBT_DESTROYWND || reinterpret_cast<HWND>(wparam) != owned_window) {
    return CallNextHookEx(nullptr, code, wparam, lparam);
  }
  SetOwner(nullptr);
  return TRUE;
}

}  // namespace

ScopedOwner::ScopedOwner(HWND window, HWND owner)
    : hook_(SetWindowsHookExW(WH_CBT, RefuseDestruction, nullptr, GetCurrentThreadId())) {
  owned_window = window;
  SetOwner(owner);
}

ScopedOwner::~ScopedOwner() { SetOwner(nullptr); }

}  // namespace reentrust
