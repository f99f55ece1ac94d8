// Two-key triple DES on 16-byte blocks, and the form in which it stores a password. Nothing here keeps state, so
// threads need no lock.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "support/cipher/block.h"
#include "support/cipher/des.h"

namespace reentrust {

// One schedule for each of the three stages.
using DoubleKeySchedules = std::array<DesSchedule, 3>;

// The key's first half serves the outer stages, and its second half the middle one in the opposite direction.
DoubleKeySchedules SetDoubleKey(const CipherBlock& key, CipherDirection direction);

// The block's halves trade a word between the stages, so this is not two blocks of the usual triple DES.
CipherBlock DoubleDesBlock(CipherBlock block, const DoubleKeySchedules& schedules);

// Only the low 7 bits of each byte count.
CipherBlock PasswordToDoubleKey(std::string_view password);

// 32 upper-case hexadecimal digits; nothing for a key of more than 15 bytes or a text of more than 16.
std::optional<std::string> DesEncryptText(const char* key, const char* text);

// Nothing for a key of more than 15 bytes, or unless `hex` is 32 hexadecimal digits.
std::optional<std::string> DesDecryptText(const char* key, const char* hex);

}  // namespace reentrust
