// Small rules about the texts of the pack's controls.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace reentrust {

// Whether a deployment switch, an environment variable, is "1" at this moment.
bool SwitchIsOn(const char* name);

// The field at `index`, counted from 0; empty when there is none.
std::string GetField(std::string_view line, int index, char delimiter);

// What is wrong with a text, worded to follow a control's caption; nothing when it passes.
using Complaint = std::optional<std::string>;

Complaint CheckSqlWord(std::string_view text);
Complaint CheckQuote(std::string_view text);
Complaint CheckFirstChar(std::string_view text);

}  // namespace reentrust
