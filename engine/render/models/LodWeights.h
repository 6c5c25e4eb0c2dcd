#pragma once
// Level of detail of model drawing: distances scaled by the process-wide factor, and the
// weights of a tree of level-of-detail entries, each visible between its minimum and
// maximum distance and fading in and out at its ends.
//
//   float weights[kEntries];
//   zyn::ComputeLodWeights(weights, entries, kEntries, view, factor, 1.0f, 0.0f, 1.0f, lodBias);
//   // weights[j] > 0: draw entry j with that weight; < 0: it is fading out; 0: not drawn

#include <cstdint>

#include "engine/core/math/Matrix.h"

namespace zyn {

/// One level-of-detail entry of loaded model data; its children follow it.
struct LodEntry {
  static constexpr uint8_t kNeverScaleUp = 0x1;
  static constexpr uint8_t kNeverScaleDown = 0x2;

  float centre[3];
  uint32_t childCount;
  uint32_t descendantCount;
  float minimum;
  float maximum;
  float fadeInEnd;
  float fadeOutStart;
  uint32_t words[2];
  uint8_t flags;
  uint8_t spare[3];
};
static_assert(sizeof(LodEntry) == 48);

/// The distance beyond which a factor above 1 scales distances; nearer ones stay as they are.
inline constexpr float kLodUnscaledDistance = 2000.0f;

/// A distance scaled by the process-wide factor (LodFactor) times `factor`, the factor held
/// to 1 by the entry's never-scale flags.
float LodDistanceTransform(float distance, float factor, uint8_t flags);
/// The level-of-detail distance of a camera-space point: the scaled distance times the
/// multiplier plus the offset and the device's bias, never below 0.
float LodMetric(const Vector4& cameraPoint, float factor, float multiplier, float offset, uint8_t flags,
                float lodBias);
/// The weight of each of `count` entries seen through `camera`; an entry out of its range
/// zeroes its whole subtree. Counts that run past the array are cut at its end.
void ComputeLodWeights(float* weights, const LodEntry* entries, uint32_t count, const Matrix& camera, float factor,
                       float multiplier, float offset, float topWeight, float lodBias);

}  // namespace zyn
