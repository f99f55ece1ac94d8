// The pinyin initials of every GBK character, in lower case, for the check combo's search. Any thread may call these.
#pragma once

#include <string>
#include <string_view>

namespace reentrust {

// Up to three initials, the customary reading's first; a blank for a character without a known reading. Anything but
// one Chinese character comes back unchanged.
std::string GetCharPinyin(std::string_view character, bool first_only);

// `text` with each Chinese character replaced by its first initial, and without blanks.
std::string GetPinyinInitials(std::string_view text);

}  // namespace reentrust
