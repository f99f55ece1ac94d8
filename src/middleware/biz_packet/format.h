// The binary business packet: named tables of typed fields in one buffer. Integers have 32 bits and are big-endian.
//
//   packet    format byte, number of datasets, offset of the first dataset, the datasets
//   dataset   name NUL, field count, row count, length of what follows the return code, return code, fields, values
//   field     name NUL, type byte, width, scale byte
//   value     text NUL; for a raw field: length, bytes, NUL; for a character field: the character, NUL
#pragma once

#include <cstddef>
#include <cstdint>

namespace reentrust::biz_format {

inline constexpr std::uint8_t kVersion = 0x21;  // the format byte that is written
inline constexpr std::uint8_t kLastReadableVersion = 0x2F;

inline constexpr std::size_t kPacketHeaderSize = 3;
inline constexpr std::size_t kDatasetCountOffset = 1;
inline constexpr std::size_t kMinFieldSize = 7;

}  // namespace reentrust::biz_format
