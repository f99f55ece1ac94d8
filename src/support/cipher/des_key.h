// The keys of stored passwords, mixed from an initial key and the deployment's key material. Any thread may call these.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "support/host_files.h"

namespace reentrust {

// The section of the host's shared settings file that holds the deployment's secrets, none of which has a built-in
// value. Every program that reads the same stored passwords needs the same key material:
//   KeyString1 to KeyString4   15 printable ASCII characters for each key type
//   KeyMask1, KeyMask2         32 hexadecimal digits each
inline constexpr std::string_view kSecuritySection = "Security";

inline constexpr std::size_t kDerivedKeySize = 15;

// "the setting KEY in section [SECTION] of FILE": what an error says to name a setting, never its value.
std::string SettingName(const std::filesystem::path& settings, std::string_view section, std::string_view key);

// The error for a setting of that section that is needed and unusable.
std::runtime_error SecuritySettingError(const std::filesystem::path& settings, std::string_view key,
                                        std::string_view expected);

// 15 bytes of any value, zero included. Throws unless the key type is 1 to 4, the initial key has at most 15 bytes and
// the material of that type is in `settings`.
std::string DeriveKey(std::int32_t key_type, std::string_view initial_key,
                      const std::filesystem::path& settings = ServerInfoPath());

}  // namespace reentrust
