#pragma once

#include <climits>

#include "ui/rules/custom_edit.h"
#include "ui/win32/form.h"
#include "ui/win32/toolkit.h"

namespace reentrust {

// As much of the pack's edit as the settings dialog uses: the filters, the validation and the keys that move the focus.
// It has no colours, no steps, no big-number popup and no badge. Destroy it before its form.
class IntegerEdit final : public TCustomQvEdit {
 public:
  IntegerEdit(const Form& form, Rect place);
  ~IntegerEdit() override;

  Widget AsWidget() const override { return ToWidget(window_); }
  void SelectAll() override { Select(0, -1); }

 private:
  std::optional<LRESULT> OnMessage(const platform::Message& message);
  std::optional<LRESULT> OnCharacter(wchar_t typed);
  void Select(int from, int to) { SendMessageW(window_, EM_SETSEL, from, to); }

  EditText TextAroundSelection() const override;
  void ReplaceText(const std::string& text) override { SetWindowCaption(window_, text); }
  void ReplaceSelection(const std::string& text) override;
  void MoveCaretToEnd() override { Select(INT_MAX, INT_MAX); }
  bool IsReadOnly() const override { return false; }
  void ClearPasswordChar() override {}
  void SetColor(std::optional<Rgb>) override {}
  void PopUpBigNumber(const std::string&) override {}
  void HideBigNumber() override {}

  const HWND window_;
};

}  // namespace reentrust
