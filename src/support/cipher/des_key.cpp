#include "support/cipher/des_key.h"

#include <algorithm>

#include "support/hex.h"
#include "support/ini_file.h"
#include "support/text.h"

namespace reentrust {
namespace {

using std::filesystem::path;

constexpr std::size_t kMaskSize = 16;

std::string ReadKeyString(const path& settings, std::string_view key) {
  const std::string text = TIniFile(settings).ReadString(kSecuritySection, key, "");
  const auto is_printable = [](char byte) { return byte >= ' ' && byte <= '~'; };
  if (text.size() != kDerivedKeySize || !std::ranges::all_of(text, is_printable)) {
    throw SecuritySettingError(settings, key, "15 printable ASCII characters");
  }
  return text;
}

std::string ReadMask(const path& settings, std::string_view key) {
  const std::optional<std::string> mask = FromHex(TIniFile(settings).ReadString(kSecuritySection, key, ""));
  if (!mask || mask->size() != kMaskSize) throw SecuritySettingError(settings, key, "32 hexadecimal digits");
  return *mask;
}

}  // namespace

std::string SettingName(const path& settings, std::string_view section, std::string_view key) {
  return StrCat("the setting ", key, " in section [", section, "] of ", platform::PathToGbk(settings.filename()));
}

std::runtime_error SecuritySettingError(const path& settings, std::string_view key, std::string_view expected) {
  return std::runtime_error(StrCat(SettingName(settings, kSecuritySection, key), " must hold ", expected));
}

std::string DeriveKey(std::int32_t key_type, std::string_view initial_key, const path& settings) {
  if (key_type < 1 || key_type > 4) throw std::runtime_error("密钥类型错误");
  if (initial_key.size() > kDerivedKeySize) throw std::runtime_error("初始密钥长度不能大于15");

  std::string key = ReadKeyString(settings, StrCat("KeyString", key_type));
  const std::string first_mask = ReadMask(settings, "KeyMask1");
  const std::string second_mask = ReadMask(settings, "KeyMask2");
  for (std::size_t i = 0; i < initial_key.size(); ++i) key[i] = initial_key[i] ^ first_mask[i];
  for (std::size_t i = 0; i < key.size(); ++i) key[i] ^= second_mask[i];
  return key;
}

}  // namespace reentrust
