#pragma once
// A seeded random-number step for gameplay code that keeps its own 64-bit state (never 0):
// the state is multiplied by a fixed constant and the high word's low 23 bits become the
// mantissa of a float in [1, 2), less 1.
//
//   uint64_t state = seed;
//   float roll = zyn::RandomFloat(10.0f, state);   // [0, 10)

#include <cstdint>

namespace zyn {

/// A float in [0, 1); advances the state.
float RandomUnitFloat(uint64_t& state);
/// RandomUnitFloat times `max`.
float RandomFloat(float max, uint64_t& state);

}  // namespace zyn
