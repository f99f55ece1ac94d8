// What the two password ciphers share.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace reentrust {

enum class CipherDirection { kEncrypt, kDecrypt };

inline constexpr std::size_t kCipherBlockSize = 16;

// Four words, each made of four bytes with the most significant first.
using CipherBlock = std::array<std::uint32_t, 4>;

// The first 16 bytes; missing ones are zero.
constexpr CipherBlock ToCipherBlock(std::string_view bytes) {
  CipherBlock block{};
  for (std::size_t i = 0; i < kCipherBlockSize; ++i) {
    block[i / 4] = block[i / 4] << 8 | (i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0);
  }
  return block;
}

inline std::string ToBytes(const CipherBlock& block) {
  std::string bytes;
  for (const std::uint32_t word : block) {
    for (const int shift : {24, 16, 8, 0}) bytes += static_cast<char>(word >> shift);
  }
  return bytes;
}

}  // namespace reentrust
