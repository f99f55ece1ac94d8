/*
 * Shows message boxes, through a skinned library where the host program calls for it and through
 * the toolkit otherwise. ShowMsgBox masks the text before it chooses, so both ways show the same
 * words. ShowMessage goes straight to the toolkit, with neither masking nor skin.
 */
#include "ui/rules/message_box.h"

#include <algorithm>

#include "reentrust/libraries.h"
#include "support/text.h"
#include "ui/rules/text_rules.h"

namespace reentrust {

std::int32_t ShowMsgBox(Widget owner, const std::string& text, const std::string& caption, std::uint32_t flags) {
  const std::string shown = MaskSqlErrorText(text);
  const std::optional<platform::Library> library = UseSkinMsgBox() ? LoadMsgBoxLibrary() : std::nullopt;
  // A library that does not load or lacks the function leads to the toolkit's box below.
  if (auto* skinned_box = library ? library->Find<QvMessageBoxFunction>("QvMessageBox") : nullptr) {
    return skinned_box(shown.c_str(), caption.c_str(), flags);
  }
  return owner.toolkit->ShowApplicationBox(owner, shown, caption, flags);
}

void ShowMessage(Widget owner, const std::string& text, std::uint32_t flags) {
  owner.toolkit->ShowApplicationBox(owner, text, "", flags);
}

std::string MaskSqlErrorText(const std::string& text) {
  constexpr std::string_view kStatementWords[] = {"select", "update", "delete", "insert"};
  const auto holds = [lower = ToLower(text)](std::string_view word) { return Contains(lower, word); };
  // The switch, "ora" and one statement word must all be there; the lower-cased copy lets "ORA"
  // and "UPDATE" match.
  const bool masked = SwitchIsOn("V58-SYS-63221") && holds("ora") && std::ranges::any_of(kStatementWords, holds);
  return masked ? "执行语句失败" : text;
}

bool UseSkinMsgBox() {
  std::optional<platform::Library> host = platform::Library::Executable();
  // Without a handle to the executable the skin is assumed, whereas an executable that lacks the
  // function means no skin.
  if (!host) return true;
  auto* runs_with_skins = host->Find<qvGetSkinValuesFunction>("qvGetSkinValues");
  const bool skinned = runs_with_skins && runs_with_skins() != 0;
  // The function belongs to host, so its result is taken before the unloading.
  std::move(*host).Unload();
  return skinned;
}

std::optional<platform::Library> LoadMsgBoxLibrary() { return platform::Library::Load("qvmessagebox.dll"); }

}  // namespace reentrust
