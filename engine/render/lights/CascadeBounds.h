#pragma once
// The light-space extent of each of a directional light's shadow cascades: the view's
// frustum cut at the cascade split distances, projected onto two axes across the light.
// The nearest cascade spans its two splits; each farther one reaches back towards the viewer
// so that casters just in front of its slice still shadow it.
//
//   CascadeView view{camera, projection.m[0][0], projection.m[1][1], {near, d0, d1, d2, d3}, 4};
//   Vector4 bounds[kCascadeBoundsCount];
//   ComputeCascadeSlices(view, lightDirection, bounds);
//   // bounds[0], bounds[1]: the axes; bounds[2 + k]: cascade k's (min, max) on each axis

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

inline constexpr uint32_t kMaxCascadeSlices = 4;
inline constexpr uint32_t kCascadeSplits = kMaxCascadeSlices + 1;
/// Two axes, then one rectangle per cascade.
inline constexpr uint32_t kCascadeBoundsCount = 2 + kMaxCascadeSlices;

struct CascadeView {
  Matrix camera;          ///< rows right, up, forward, position
  float projectionX;      ///< the projection's x and y scales
  float projectionY;
  float splits[kCascadeSplits];  ///< the view's near distance, then each cascade's far split
  uint32_t count;         ///< cascades, 1 to 4; they are numbered 3 down to 4 - count
};

/// The view distance slice `slice` (0 the nearest) starts at: its near split, reaching back
/// towards the viewer for every slice but the nearest.
float CascadeSliceNear(const CascadeView& view, uint32_t slice);

/// Fills the two axes and the rectangles of cascades 4 - count .. 3 (nearest first); the
/// rectangles of unused cascades are left as they are.
void ComputeCascadeSlices(const CascadeView& view, const Vector4& lightDirection,
                          Vector4 bounds[kCascadeBoundsCount]);

}  // namespace zyn
