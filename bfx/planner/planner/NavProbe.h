#pragma once
// The navprobe: where a straight move along the walkable surface from a point ends, in
// world coordinates, and optionally the route it took as a polyline path.
//
//   bfx::NavProbeResult probe;
//   bfx::ResetNavProbeResult(start, &probe);
//   bfx::NavProbe(area, start, direction, 500.0f, filter, &probe);
//   if (probe.hit != 0) ... a wall at probe.hitEdge of probe.area ...

#include <cstdint>

#include "bfx/runtime/geometry/Vec3.h"
#include "bfx/runtime/handles/AreaHandle.h"
#include "bfx/runtime/handles/ResourceHandle.h"

namespace bfx {

struct AreaFilter;

struct NavProbeResult {
  /// Where the probe ended (world coordinates).
  Vec3 point;
  AreaHandle area;
  /// 1 when a wall stopped it or it would have turned back.
  uint8_t hit = 0;
  /// The stopping edge of `area`; -1 for none.
  int32_t hitEdge = -1;
  float distance = 0.0f;
  /// Input: also return the route.
  uint8_t wantPath = 0;
  /// Output when wanted: a polyline path of one walk per crossed area.
  ResourceHandle route;
};

/// The result of a probe that found nothing: the start point, no area, no hit, no distance
/// and no route.
void ResetNavProbeResult(const Vec3& start, NavProbeResult* result);
/// Probes from `start` on the handle's area along `direction` for `distance` (clamped to
/// [0, 1e12]); a gone area resets the result, a start or direction that is not finite
/// leaves it as it was.
void NavProbe(const AreaHandle& startArea, const Vec3& start, const Vec3& direction, float distance,
              const AreaFilter& filter, NavProbeResult* result);
/// The same from the nearest area of the layer the request may use; a gone space resets
/// the result, no such area leaves it as it was.
void NavProbe(const ResourceHandle& space, const Vec3& start, const Vec3& direction, float distance, uint32_t layer,
              const AreaFilter& filter, NavProbeResult* result);

}  // namespace bfx
