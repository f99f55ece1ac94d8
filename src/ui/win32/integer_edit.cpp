#include "ui/win32/integer_edit.h"

#include "platform/win32/wide.h"

namespace reentrust {
namespace {

using platform::WideToGbk;

std::string ClipboardText(HWND window) {
  if (!OpenClipboard(window)) return {};
  const HANDLE data = GetClipboardData(CF_UNICODETEXT);
  std::string text;
  if (const auto* characters = static_cast<const wchar_t*>(data ? GlobalLock(data) : nullptr)) {
    const std::wstring_view block(characters, GlobalSize(data) / sizeof(wchar_t));
    text = WideToGbk(block.substr(0, block.find(L'\0')));
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text;
}

}  // namespace

IntegerEdit::IntegerEdit(const Form& form, Rect place)
    : window_(form.Add({WC_EDITW, WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE}, place)) {
  SetControl(window_, this);
  platform::HandleMessages(window_, [this](const platform::Message& message) { return OnMessage(message); });
}

IntegerEdit::~IntegerEdit() {
  SetControl(window_, nullptr);
  platform::DestroyNativeWindow(window_);
}

std::optional<LRESULT> IntegerEdit::OnMessage(const platform::Message& message) {
  switch (message.id) {
    case WM_GETDLGCODE:  // Enter is the edit's; Tab and Escape stay the dialog's
      return message.wparam == VK_RETURN ? std::optional<LRESULT>(DLGC_WANTMESSAGE) : std::nullopt;
    case WM_KEYDOWN:
      if (message.wparam != VK_UP && message.wparam != VK_DOWN) return std::nullopt;
      MoveFocus(message.wparam == VK_UP ? Direction::kBackward : Direction::kForward);
      return 0;
    case WM_CHAR:
    case WM_IME_CHAR:
      return OnCharacter(static_cast<wchar_t>(message.wparam));
    case WM_PASTE:
      Paste(ClipboardText(window_));
      return 0;
    default:
      return std::nullopt;
  }
}

std::optional<LRESULT> IntegerEdit::OnCharacter(wchar_t typed) {
  const std::string original = WideToGbk({&typed, 1});
  std::string character = original;
  KeyPress(character);
  if (character == original) return std::nullopt;
  if (!character.empty()) ReplaceSelection(character);
  return 0;
}

EditText IntegerEdit::TextAroundSelection() const {
  std::wstring text(GetWindowTextLengthW(window_), L'\0');
  text.resize(GetWindowTextW(window_, text.data(), static_cast<int>(text.size() + 1)));
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(window_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {WideToGbk(text.substr(0, start)), WideToGbk(text.substr(start, end - start)), WideToGbk(text.substr(end))};
}

void IntegerEdit::ReplaceSelection(const std::string& text) {
  SendMessageW(window_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(platform::GbkToWide(text).c_str()));
}

}  // namespace reentrust
