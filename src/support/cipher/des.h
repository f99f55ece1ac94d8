// The Data Encryption Standard (FIPS 46-3). A block's first byte holds its most significant bits. Nothing here keeps
// state.
#pragma once

#include <array>
#include <cstdint>

#include "support/cipher/block.h"

namespace reentrust {

// The round keys, in the order in which they are applied.
using DesSchedule = std::array<std::uint64_t, 16>;

// Ignores the key's parity bits.
DesSchedule MakeDesSchedule(std::uint64_t key, CipherDirection direction);

std::uint64_t DesBlock(std::uint64_t block, const DesSchedule& schedule);

}  // namespace reentrust
