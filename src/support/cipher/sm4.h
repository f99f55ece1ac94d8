// The block cipher SM4 (GB/T 32907-2016), and the form in which it stores a password. A key ends at its first zero byte
// or after 16 bytes, and is padded with zeros. Nothing here keeps state.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace reentrust {

enum class Sm4Result : std::int32_t { kDone = 0, kMissingArgument = -1, kPartialBlock = -2 };

// These turn `length` bytes, block by block and each block on its own; `output` may be `input`. A failure writes
// nothing.
Sm4Result SM4Encrypt(const char* input, std::int32_t length, char* output, const char* key);
Sm4Result SM4Decrypt(const char* input, std::int32_t length, char* output, const char* key);

// 64 lower-case hexadecimal digits. Throws for a text of more than 16 bytes.
std::string EncryptSM4(const std::string& key, std::string_view text);

// Throws unless `text` is empty or 64 hexadecimal digits.
std::string DecryptSM4(const std::string& key, std::string_view text);

std::string BytesToLowerHex(std::string_view bytes);

}  // namespace reentrust
