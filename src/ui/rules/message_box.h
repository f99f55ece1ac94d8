// The pack's message box. Flags and results are those of the Windows message box.
#pragma once

#include <cstdint>
#include <string>

#include "platform/library.h"
#include "ui/rules/widget.h"

namespace reentrust {

inline constexpr std::uint32_t kBoxError = 0x10;
inline constexpr std::uint32_t kBoxInformation = 0x40;
inline constexpr std::uint32_t kBoxTopmost = 0x40000;

// The flags of every message of the pack.
inline constexpr std::uint32_t kBoxNotice = kBoxTopmost | kBoxInformation;

// Shows the masked text in the host's skinned box when there is one, else in the application's. Returns the button.
std::int32_t ShowMsgBox(Widget owner, const std::string& text, const std::string& caption, std::uint32_t flags);

// The application's plain box, which neither masks nor skins.
void ShowMessage(Widget owner, const std::string& text, std::uint32_t flags = 0);

// Hides a database error that quotes its statement, where the deployment asks for that.
std::string MaskSqlErrorText(const std::string& text);

// Whether the host says that it runs with skins.
bool UseSkinMsgBox();

std::optional<platform::Library> LoadMsgBoxLibrary();

}  // namespace reentrust
