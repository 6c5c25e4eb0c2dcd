/*
 * Multiplies a state the caller owns and builds a float from its upper half, so equal starting
 * states give equal sequences.
 */
#include "engine/world/SeededRandom.h"

#include <bit>

namespace zyn {

namespace {

constexpr uint64_t kMultiplier = 0x27BB2EE687B0B0FDull;
constexpr uint32_t kOneBits = 0x3F800000;  // the sign and exponent of 1.0
constexpr uint32_t kMantissaMask = 0x7FFFFF;
constexpr int kHighWordShift = 32;

}  // namespace

float RandomUnitFloat(uint64_t& state) {
  state *= kMultiplier;
  const auto high = static_cast<uint32_t>(state >> kHighWordShift);
  // Masked bits of 0x400000 make 1.5, which gives 0.5.
  return std::bit_cast<float>(kOneBits | (high & kMantissaMask)) - 1.0f;
}

float RandomFloat(float max, uint64_t& state) { return RandomUnitFloat(state) * max; }

}  // namespace zyn
