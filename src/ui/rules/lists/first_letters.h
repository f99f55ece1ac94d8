// The combo box's coarser pinyin search, which knows only the common characters: GB2312 orders those by their reading.
// Any thread may call these.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace reentrust {

// The initial in upper case, or '_' for a character outside level 1 of GB2312.
char GetGbFirstLetter(std::uint8_t lead, std::uint8_t trail);

// One letter for each character of `text`; ASCII is kept, in upper case.
std::string GetFirstLetters(std::string_view text);

// Whether `candidate` begins with `pattern`, where a '_' on either side stands for any letter.
bool MatchInitials(std::string_view pattern, std::string_view candidate);

}  // namespace reentrust
