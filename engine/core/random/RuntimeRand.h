#pragma once
// The 15-bit generator that stands where code calls the C runtime's rand and srand.
//
//   zyn::RuntimeSeedRand(0);
//   int slot = zyn::RuntimeRand() % count;   // 0 .. kRuntimeRandMax
//
// glibc's rand has another range and sequence, so the project keeps its own: the
// well-known linear congruential step (x * 214013 + 2531011, output bits 16 to 30).
// Each thread has its own state, starting from seed 1, so job workers that draw
// from it neither race nor disturb the main thread's sequence.

#include <cstdint>

namespace zyn {

/// The largest value RuntimeRand returns.
inline constexpr int kRuntimeRandMax = 0x7FFF;

/// Restarts the calling thread's sequence from a seed.
void RuntimeSeedRand(uint32_t seed);

/// Steps the calling thread's state; a value in [0, kRuntimeRandMax].
int RuntimeRand();

}  // namespace zyn
