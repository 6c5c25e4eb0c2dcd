/*
 * Keeps one 32-bit state per thread; from seed 1 the first step gives 2745024, whose bits 16 to 30
 * return 41.
 */
#include "engine/core/random/RuntimeRand.h"

namespace zyn {

namespace {

thread_local uint32_t tRuntimeRandState = 1;

}  // namespace

void RuntimeSeedRand(uint32_t seed) { tRuntimeRandState = seed; }

int RuntimeRand() {
  tRuntimeRandState = tRuntimeRandState * 214013u + 2531011u;
  return static_cast<int>((tRuntimeRandState >> 16) & kRuntimeRandMax);
}

}  // namespace zyn
