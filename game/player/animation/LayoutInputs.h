#pragma once
// What the blend layouts share: their inputs held to a range (a non-finite one counts as 0)
// and a weight write that skips a channel the layer does not have.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/anim/layered/AnimLayer.h"

namespace zyn::blend_layouts {

/// The input, 0 when it is not finite, held to [low, high].
inline float Held(float value, float low, float high) {
  return std::isfinite(value) ? std::clamp(value, low, high) : 0.0f;
}
/// The input, 0 when it is not finite, otherwise as it is.
inline float Finite(float value) { return std::isfinite(value) ? value : 0.0f; }

/// Sets channel n's weight when the layer has that channel.
inline void Put(AnimLayer& layer, uint32_t n, float weight) {
  if (n < layer.channelCount && n < layer.weights.size()) layer.weights[n] = weight;
}

/// The two weights of a column pair over x = +1, 0, -1 (the box layouts): for x >= 0 the
/// column x = +1 takes x and x = 0 takes 1 - x; for x < 0 the column x = 0 takes x + 1 and
/// x = -1 takes -x. `first` is the first column's index (0: x = +1, 1: x = 0).
struct ColumnPair {
  uint32_t first;
  float weights[2];
};
inline ColumnPair BoxColumns(float x) {
  if (x >= 0.0f) return {0, {x, 1.0f - x}};
  return {1, {x + 1.0f, -x}};
}

}  // namespace zyn::blend_layouts
