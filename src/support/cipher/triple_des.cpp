#include "support/cipher/triple_des.h"

#include <algorithm>
#include <cstring>

#include "support/hex.h"

namespace reentrust {
namespace {

// A public constant of the algorithm: the start from which a password's key is made.
constexpr CipherBlock kDefaultKey = {0x01234567, 0x89ABCDEF, 0xFEDCBA98, 0x76543210};
constexpr std::size_t kMaxKeySize = 15;

std::uint64_t Join(std::uint32_t high, std::uint32_t low) { return std::uint64_t{high} << 32 | low; }

void DesHalf(std::uint32_t& high, std::uint32_t& low, const DesSchedule& schedule) {
  const std::uint64_t half = DesBlock(Join(high, low), schedule);
  high = static_cast<std::uint32_t>(half >> 32);
  low = static_cast<std::uint32_t>(half);
}

std::string Crypt(std::string_view key, std::string_view bytes, CipherDirection direction) {
  return ToBytes(DoubleDesBlock(ToCipherBlock(bytes), SetDoubleKey(PasswordToDoubleKey(key), direction)));
}

}  // namespace

DoubleKeySchedules SetDoubleKey(const CipherBlock& key, CipherDirection direction) {
  using enum CipherDirection;
  const DesSchedule outer = MakeDesSchedule(Join(key[0], key[1]), direction);
  return {outer, MakeDesSchedule(Join(key[2], key[3]), direction == kEncrypt ? kDecrypt : kEncrypt), outer};
}

CipherBlock DoubleDesBlock(CipherBlock block, const DoubleKeySchedules& schedules) {
  for (std::size_t stage = 0; stage < schedules.size(); ++stage) {
    if (stage > 0) std::swap(block[1], block[2]);
    DesHalf(block[0], block[1], schedules[stage]);
    DesHalf(block[2], block[3], schedules[stage]);
  }
  return block;
}

CipherBlock PasswordToDoubleKey(std::string_view password) {
  const DoubleKeySchedules schedules = SetDoubleKey(kDefaultKey, CipherDirection::kEncrypt);
  CipherBlock key = kDefaultKey;
  do {
    const CipherBlock piece = ToCipherBlock(password);
    for (std::size_t i = 0; i < key.size(); ++i) key[i] ^= piece[i] & 0x7F7F7F7F;
    key = DoubleDesBlock(key, schedules);
    password.remove_prefix(std::min(password.size(), kCipherBlockSize));
  } while (!password.empty());
  return key;
}

std::optional<std::string> DesEncryptText(const char* key, const char* text) {
  if (std::strlen(key) > kMaxKeySize || std::strlen(text) > kCipherBlockSize) return std::nullopt;
  return ToHex(Crypt(key, text, CipherDirection::kEncrypt));
}

std::optional<std::string> DesDecryptText(const char* key, const char* hex) {
  const std::optional<std::string> bytes = FromHex(hex);
  if (std::strlen(key) > kMaxKeySize || !bytes || bytes->size() != kCipherBlockSize) return std::nullopt;
  const std::string padded = Crypt(key, *bytes, CipherDirection::kDecrypt);
  return padded.substr(0, padded.find('\0'));
}

}  // namespace reentrust
