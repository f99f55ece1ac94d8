#include "support/cipher/sm4.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

#include "support/cipher/block.h"
#include "support/hex.h"
#include "support/text.h"

namespace reentrust {
namespace {

// clang-format off
constexpr std::uint8_t kSBox[256] = {
    0xD6, 0x90, 0xE9, 0xFE, 0xCC, 0xE1, 0x3D, 0xB7, 0x16, 0xB6, 0x14, 0xC2, 0x28, 0xFB, 0x2C, 0x05,
    0x2B, 0x67, 0x9A, 0x76, 0x2A, 0xBE, 0x04, 0xC3, 0xAA, 0x44, 0x13, 0x26, 0x49, 0x86, 0x06, 0x99,
    0x9C, 0x42, 0x50, 0xF4, 0x91, 0xEF, 0x98, 0x7A, 0x33, 0x54, 0x0B, 0x43, 0xED, 0xCF, 0xAC, 0x62,
    0xE4, 0xB3, 0x1C, 0xA9, 0xC9, 0x08, 0xE8, 0x95, 0x80, 0xDF, 0x94, 0xFA, 0x75, 0x8F, 0x3F, 0xA6,
    0x47, 0x07, 0xA7, 0xFC, 0xF3, 0x73, 0x17, 0xBA, 0x83, 0x59, 0x3C, 0x19, 0xE6, 0x85, 0x4F, 0xA8,
    0x68, 0x6B, 0x81, 0xB2, 0x71, 0x64, 0xDA, 0x8B, 0xF8, 0xEB, 0x0F, 0x4B, 0x70, 0x56, 0x9D, 0x35,
    0x1E, 0x24, 0x0E, 0x5E, 0x63, 0x58, 0xD1, 0xA2, 0x25, 0x22, 0x7C, 0x3B, 0x01, 0x21, 0x78, 0x87,
    0xD4, 0x00, 0x46, 0x57, 0x9F, 0xD3, 0x27, 0x52, 0x4C, 0x36, 0x02, 0xE7, 0xA0, 0xC4, 0xC8, 0x9E,
    0xEA, 0xBF, 0x8A, 0xD2, 0x40, 0xC7, 0x38, 0xB5, 0xA3, 0xF7, 0xF2, 0xCE, 0xF9, 0x61, 0x15, 0xA1,
    0xE0, 0xAE, 0x5D, 0xA4, 0x9B, 0x34, 0x1A, 0x55, 0xAD, 0x93, 0x32, 0x30, 0xF5, 0x8C, 0xB1, 0xE3,
    0x1D, 0xF6, 0xE2, 0x2E, 0x82, 0x66, 0xCA, 0x60, 0xC0, 0x29, 0x23, 0xAB, 0x0D, 0x53, 0x4E, 0x6F,
    0xD5, 0xDB, 0x37, 0x45, 0xDE, 0xFD, 0x8E, 0x2F, 0x03, 0xFF, 0x6A, 0x72, 0x6D, 0x6C, 0x5B, 0x51,
    0x8D, 0x1B, 0xAF, 0x92, 0xBB, 0xDD, 0xBC, 0x7F, 0x11, 0xD9, 0x5C, 0x41, 0x1F, 0x10, 0x5A, 0xD8,
    0x0A, 0xC1, 0x31, 0x88, 0xA5, 0xCD, 0x7B, 0xBD, 0x2D, 0x74, 0xD0, 0x12, 0xB8, 0xE5, 0xB4, 0xB0,
    0x89, 0x69, 0x97, 0x4A, 0x0C, 0x96, 0x77, 0x7E, 0x65, 0xB9, 0xF1, 0x09, 0xC5, 0x6E, 0xC6, 0x84,
    0x18, 0xF0, 0x7D, 0xEC, 0x3A, 0xDC, 0x4D, 0x20, 0x79, 0xEE, 0x5F, 0x3E, 0xD7, 0xCB, 0x39, 0x48};
// clang-format on

constexpr CipherBlock kSystemParameter = {0xA3B1BAC6, 0x56AA3350, 0x677D9197, 0xB27022DC};  // FK

constexpr std::int32_t kBlockSize = kCipherBlockSize;
constexpr std::int32_t kStoredSize = 2 * kBlockSize;  // a password is padded to two blocks

using RoundKeys = std::array<std::uint32_t, 32>;

// CK: its bytes run through the multiples of 7.
std::uint32_t FixedParameter(std::uint32_t round) {
  std::uint32_t word = 0;
  for (std::uint32_t byte = 0; byte < 4; ++byte) word = word << 8 | ((4 * round + byte) * 7 & 0xFF);
  return word;
}

// The step that a round of the cipher and a round of the key expansion share.
std::uint32_t Substitute(const CipherBlock& state, std::uint32_t parameter) {
  const std::uint32_t mixed = state[1] ^ state[2] ^ state[3] ^ parameter;
  std::uint32_t word = 0;
  for (const int shift : {24, 16, 8, 0}) word = word << 8 | kSBox[mixed >> shift & 0xFF];
  return word;
}

RoundKeys ExpandKey(std::string_view key) {
  CipherBlock state = ToCipherBlock(key);
  for (std::size_t i = 0; i < state.size(); ++i) state[i] ^= kSystemParameter[i];
  RoundKeys keys;
  for (std::uint32_t round = 0; round < keys.size(); ++round) {
    const std::uint32_t word = Substitute(state, FixedParameter(round));
    keys[round] = state[0] ^ word ^ std::rotl(word, 13) ^ std::rotl(word, 23);
    state = {state[1], state[2], state[3], keys[round]};
  }
  return keys;
}

CipherBlock CryptBlock(CipherBlock state, const RoundKeys& keys) {
  for (const std::uint32_t key : keys) {
    const std::uint32_t word = Substitute(state, key);
    const std::uint32_t spread =
        word ^ std::rotl(word, 2) ^ std::rotl(word, 10) ^ std::rotl(word, 18) ^ std::rotl(word, 24);
    state = {state[1], state[2], state[3], state[0] ^ spread};
  }
  std::ranges::reverse(state);
  return state;
}

Sm4Result Crypt(const char* input, std::int32_t length, char* output, const char* key, CipherDirection direction) {
  if (!input || !output || !key) return Sm4Result::kMissingArgument;
  if (length % kBlockSize != 0) return Sm4Result::kPartialBlock;
  RoundKeys keys = ExpandKey(key);
  if (direction == CipherDirection::kDecrypt) std::ranges::reverse(keys);
  for (std::int32_t at = 0; at < length; at += kBlockSize) {
    ToBytes(CryptBlock(ToCipherBlock({input + at, kBlockSize}), keys)).copy(output + at, kBlockSize);
  }
  return Sm4Result::kDone;
}

void Check(std::string_view routine, Sm4Result result) {
  if (result == Sm4Result::kDone) return;
  throw std::runtime_error(StrCat('[', routine, "]函数发生错误 (", static_cast<std::int32_t>(result), ")!"));
}

}  // namespace

Sm4Result SM4Encrypt(const char* input, std::int32_t length, char* output, const char* key) {
  return Crypt(input, length, output, key, CipherDirection::kEncrypt);
}

Sm4Result SM4Decrypt(const char* input, std::int32_t length, char* output, const char* key) {
  return Crypt(input, length, output, key, CipherDirection::kDecrypt);
}

std::string EncryptSM4(const std::string& key, std::string_view text) {
  if (text.size() > kCipherBlockSize) throw std::runtime_error("[EncryptSM4]函数发生错误[PassWord]长度最多16位 !");
  std::string bytes(text);
  bytes.resize(kStoredSize);
  Check("SM4Encrypt", SM4Encrypt(bytes.data(), kStoredSize, bytes.data(), key.c_str()));
  return BytesToLowerHex(bytes);
}

std::string DecryptSM4(const std::string& key, std::string_view text) {
  if (text.empty()) return "";
  if (text.size() != 2 * kStoredSize) throw std::runtime_error("[DecryptSM4]函数发生错误[PassWord]长度限制64位 !");
  std::optional<std::string> bytes = FromHex(text);
  if (!bytes) throw std::runtime_error("[DecryptSM4]函数发生错误[PassWord]含有非十六进制字符 !");
  Check("SM4Decrypt", SM4Decrypt(bytes->data(), kStoredSize, bytes->data(), key.c_str()));
  return bytes->substr(0, bytes->find('\0'));
}

std::string BytesToLowerHex(std::string_view bytes) { return ToLower(ToHex(bytes)); }

}  // namespace reentrust
