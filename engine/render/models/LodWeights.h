#pragma once
// Level of detail of model drawing: distances scaled by the process-wide factor, and the
// weights of a tree of level-of-detail entries, each visible between its minimum and
// maximum distance and fading in and out at its ends.
//
//   float weights[kEntries];
//   device->ComputeLodWeights(weights, entries, kEntries, view, factor, 1.0f, 0.0f, 1.0f);
//   // weights[j] > 0: draw entry j with that weight; < 0: it is fading out; 0: not drawn
//
// The metric and the weights are the device's (CommonRenderDevice::LodMetric and
// ComputeLodWeights, defined in LodWeights.cpp), since they add its level-of-detail bias.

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

}  // namespace zyn
