#pragma once
// The walker's look-ahead probe: a ray walked through the unfolded corridor from the area a
// walker stands in, across the edges it shares with the next corridor area, until it ends
// inside an area or meets any other edge, a wall. All points lie in the unfolded plane.
//
//   const bfx::ProbeResult probe = bfx::ProbeCorridor(unfolded, index, position, ray, unit);
//   if (probe.hit) ... a wall lies probe.distance ahead ...

#include <cstdint>

#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

class Path;

struct ProbeResult {
  bool hit = false;
  /// How far the ray went: to the wall, else its whole length.
  float distance = 0.0f;
  /// How far ahead the ray first crossed into the next area near one of the crossed edge's
  /// ends; the largest float when it did not.
  float edgeEndDistance = 0.0f;
};

/// Walks `ray` from `start` on the unfolded area at `index` of `unfolded`; `unit` is the
/// length unit, which sets how near an edge end counts.
ProbeResult ProbeCorridor(const Path& unfolded, int32_t index, const Vec3& start, const Vec3& ray, float unit);

}  // namespace bfx
