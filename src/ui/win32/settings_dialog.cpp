/*
 * Builds the settings window from the tables in the form rules and runs it as a modal dialog with
 * a message loop of its own. ShowModal gives the dialog an owner, disables the thread's other
 * usable windows, loops until closed_ is set, then puts everything back. Inside the loop,
 * OnMessage turns button, keyboard and up-down messages into calls on form_, while ReportFocus
 * tells focus_ where the focus has gone.
 */
#include <deque>
#include <map>
#include <vector>

#include "ui/rules/settings_form.h"
#include "ui/rules/views.h"
#include "ui/win32/integer_edit.h"
#include "ui/win32/scoped_owner.h"

namespace reentrust {
namespace {

Rect Inside(Rect outer, Rect place) {
  return {outer.left + place.left, outer.top + place.top, place.width, place.height};
}

// Disables those of the thread's windows that the operator can use, and returns them.
std::vector<HWND> DisableThreadWindows() {
  std::vector<HWND> windows;
  const auto add = [](HWND window, LPARAM list) CALLBACK -> BOOL {
    // Windows that were already disabled are left out, so enabling the returned ones later does
    // not wake them. The dialog is still hidden at this point and so is left out too.
    if (IsWindowVisible(window) && IsWindowEnabled(window))
      reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
  };
  EnumThreadWindows(GetCurrentThreadId(), add, reinterpret_cast<LPARAM>(&windows));
  for (const HWND window : windows) EnableWindow(window, FALSE);
  return windows;
}

// The controls are created in tab order.
class TReentrustConfigFrm final : public SettingsDialog {
 public:
  TReentrustConfigFrm() {
    SetWindowCaption(dialog_.handle(), kSettingsCaption);
    for (const CaptionedPlace& group : kSettingGroups) AddButton(group, BS_GROUPBOX);
    for (std::size_t row = 0; row < kSettingRows.size(); ++row) AddRow(row);
    save_ = AddButton(kSaveButton, WS_TABSTOP);
    cancel_ = AddButton(kCancelButton, WS_TABSTOP);
    platform::HandleMessages(dialog_.handle(), [this](const platform::Message& message) { return OnMessage(message); });
  }

  void ShowModal(WindowHandle parent) override {
    // The loop below dispatches messages for the whole thread, so a second call can arrive while
    // the dialog is open; it returns at once.
    if (IsWindowVisible(dialog_.handle())) return;
    const ScopedOwner owner(dialog_.handle(), GetAncestor(reinterpret_cast<HWND>(parent), GA_ROOT));
    const HWND active = GetActiveWindow();
    const std::vector<HWND> disabled = DisableThreadWindows();
    dialog_.Centre(kSettingsClient);
    ShowWindow(dialog_.handle(), SW_SHOW);
    form_.FormShow();
    RunUntilClosed();
    // Enable before hiding: if the other windows were still disabled when the dialog vanished,
    // Windows would activate a window of another program.
    for (const HWND window : disabled) EnableWindow(window, TRUE);
    if (active) SetActiveWindow(active);
    ShowWindow(dialog_.handle(), SW_HIDE);
  }

 private:
  HWND AddButton(const CaptionedPlace& item, DWORD style) {
    return dialog_.Add({WC_BUTTONW, style}, item.place, item.caption);
  }

  void AddRow(std::size_t index) {
    const SettingRow& row = kSettingRows[index];
    const Rect group = kSettingGroups.at(row.group).place;
    Rect label = Inside(group, row.LabelPlace());
    // Moving up by 4 and growing by 8 keeps the middle in place: top 10 and height 16 become 6 and
    // 24, both centred on 18.
    label.top -= 4;  // a substitute font may be taller
    label.height += 8;
    dialog_.Add({WC_STATICW, SS_CENTERIMAGE}, label, row.Label());
    form_.Attach(index, edits_.emplace_back(dialog_, Inside(group, row.EditPlace())));
    const HWND up_down = dialog_.Add({UPDOWN_CLASSW}, Inside(group, row.UpDownPlace()));
    SendMessageW(up_down, UDM_SETRANGE32, -1, 1);  // it stays at 0 and only tells the direction
    up_down_rows_[up_down] = index;
  }

  void RunUntilClosed() {
    closed_ = false;
    for (MSG message; !closed_;) {
      ReportFocus();
      // WM_QUIT is meant for the outer loop as well, so it is posted again before this loop gives
      // up.
      if (GetMessageW(&message, nullptr, 0, 0) == 0) return PostQuitMessage(static_cast<int>(message.wParam));
      if (IsDialogMessageW(dialog_.handle(), &message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }

  // Between messages, since a control that is in the middle of taking the focus cannot give it away again.
  void ReportFocus() {
    // MovedTo may itself move the focus, so this repeats until the focus rests. Focus outside the
    // dialog is not recorded, which leaves focused_ ready for WM_SETFOCUS to restore.
    while (GetFocus() != focused_ && IsChild(dialog_.handle(), GetFocus())) {
      focused_ = GetFocus();
      focus_.MovedTo(ToWidget(focused_));
    }
  }

  std::optional<LRESULT> OnMessage(const platform::Message& message) {
    switch (message.id) {
      case WM_SETFOCUS:  // the dialog is active again
        if (focused_) SetFocus(focused_);
        return 0;
      case WM_COMMAND:
        if (message.wparam == IDCANCEL) Close();        // Escape
        if (message.wparam == IDOK) Press(GetFocus());  // Enter
        // The whole wparam is compared, so this needs both a zero notification code and a zero
        // control identifier.
        if (message.wparam == BN_CLICKED) Press(reinterpret_cast<HWND>(message.lparam));
        return 0;
      case WM_NOTIFY: {
        const auto* change = reinterpret_cast<NMUPDOWN*>(message.lparam);
        if (change->hdr.code != UDN_DELTAPOS) return std::nullopt;
        form_.Step(up_down_rows_[change->hdr.hwndFrom], change->iDelta > 0 ? 1 : -1);
        // A nonzero answer refuses the change, which keeps the up-down control at 0 with room to
        // move either way.
        return TRUE;
      }
      case WM_CLOSE:
        Close();
        return 0;
      default:
        return std::nullopt;
    }
  }

  void Press(HWND button) {
    // A Save that returns false leaves the dialog open. Enter on anything but these two buttons
    // does nothing.
    if (button == cancel_ || (button == save_ && form_.Save())) Close();
  }

  void Close() {
    closed_ = true;
    PostMessageW(dialog_.handle(), WM_NULL, 0, 0);  // a sent message does not end the loop's wait
  }

  SettingsForm form_;
  FormFocus focus_;
  HWND focused_ = nullptr;
  HWND save_ = nullptr;
  HWND cancel_ = nullptr;
  std::map<HWND, std::size_t> up_down_rows_;
  bool closed_ = false;
  Form dialog_{{.style = WS_POPUP | WS_CAPTION | WS_SYSMENU, .extended_style = WS_EX_DLGMODALFRAME},
               kDialogFontName,
               kDialogFontHeight};
  // A deque does not move its elements as it grows at the end, so the reference passed to Attach
  // stays valid while rows are added. Declared last, the edits are destroyed before dialog_.
  std::deque<IntegerEdit> edits_;
};

}  // namespace

std::unique_ptr<SettingsDialog> MakeSettingsDialog() { return std::make_unique<TReentrustConfigFrm>(); }

}  // namespace reentrust
