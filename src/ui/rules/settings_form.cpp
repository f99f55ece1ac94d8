#include "ui/rules/settings_form.h"

#include <algorithm>
#include <exception>

#include "support/text.h"
#include "ui/rules/message_box.h"
#include "ui/rules/number_text.h"

namespace reentrust {

void SettingsForm::Attach(std::size_t row, TCustomQvEdit& edit) {
  edits_.at(row) = &edit;
  edit.SetKind(heInteger);
  if (kSettingRows[row].captions_edit) edit.Caption = kSettingRows[row].name;
}

void SettingsForm::FormShow() {
  Attempt(LoadConfig);
  const SettingValues values = CurrentSettings();
  for (std::size_t row = 0; row < values.size(); ++row) Show(row, values[row]);
  edits_.front()->TakeFocus();
  edits_.front()->SelectAll();
}

void SettingsForm::Step(std::size_t row, int step) {
  const std::int64_t max = kSettingRows[row].up_down_max;
  const std::int64_t from = std::clamp<std::int64_t>(edits_[row]->GetAsInteger(), 0, max + 1);
  Show(row, std::clamp<std::int64_t>(from + step, 1, max));
}

bool SettingsForm::Save() {
  SettingValues values;
  for (std::size_t row = 0; row < values.size(); ++row) {
    TCustomQvEdit& edit = *edits_[row];
    const std::int64_t value = edit.GetAsInteger();
    if (value < 1 || value > kSettingRows[row].accepted_max) {
      ShowMessage(edit.AsWidget(), StrCat(kSettingRows[row].name, "范围在[1-", kSettingRows[row].accepted_max, "]"));
      edit.SetAsInteger(CurrentSettings()[row]);
      edit.TakeFocus();
      edit.SelectAll();
      return false;
    }
    values[row] = static_cast<std::int32_t>(value);
  }
  return Attempt([&] { SaveConfig(values); });
}

void SettingsForm::Show(std::size_t row, std::int64_t value) { edits_[row]->SetText(FormatInteger(value)); }

bool SettingsForm::Attempt(const std::function<void()>& action) {
  try {
    action();
    return true;
  } catch (const std::exception& error) {
    ShowMessage(edits_.front()->AsWidget(), MaskSqlErrorText(error.what()), kBoxError);
    return false;
  }
}

}  // namespace reentrust
