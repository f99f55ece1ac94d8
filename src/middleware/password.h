// Passwords as the settings files store them: under SM4 when the trading server allows it, else under DES. Any thread
// may call these. No error holds a password or a key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace reentrust {

enum class EncryptMode : std::uint8_t {
  kNever = 0,  // the text passes unchanged
  kAlways = 1,
  kIfEnabled = 2,  // as IsEncryptEnabled says
};

// How a settings file holds a password. Every program that reads one takes any text of 32 or 64 bytes as encrypted.
enum class StoredForm : std::uint8_t {
  kClear,      // at most 16 bytes, which EncryptPassword takes
  kEncrypted,  // 32 or 64 hexadecimal digits, which DecryptPassword takes
  kTooLong,    // in the clear, and longer than an encrypted one can hold
  kDamaged,    // of an encrypted one's length, and not hexadecimal
};

StoredForm StoredFormOf(std::string_view text);

// With key type 0 the initial key is the key; with any other, DeriveKey makes the key from it. The result has 64 digits
// under SM4 and 32 under DES. Throws for a password of more than 16 bytes, or when the key cannot be made or used.
std::string EncryptPassword(std::int32_t key_type, const std::string& initial_key, const std::string& text,
                            EncryptMode mode);

// The length of `text` tells the cipher, so the server is not asked. A blank text gives an empty password. Throws for
// any other text that EncryptPassword cannot have made.
std::string DecryptPassword(std::int32_t key_type, const std::string& initial_key, const std::string& text,
                            EncryptMode mode);

// Asks the server at every call until it has answered once, and is false meanwhile. The answer holds for the process.
bool UseSM4();

// False only when the user's registry value DisableEncrypt is exactly "Yes".
bool IsEncryptEnabled();

}  // namespace reentrust
