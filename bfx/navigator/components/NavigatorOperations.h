#pragma once
// Small operations of the navigator that the movers and other middleware parts call: box
// extents, the movers' clamps, the default repulsor shape, the neighbour buffer, cached
// points and the export of a mover's waypoint to the public record.
//
//   bfx::RepulsorShape shape;
//   bfx::DefaultRepulsorShape(&shape, settingsShape);   // negative parts take the defaults
//   bfx::EnsureNeighbourCapacity(&neighbours, repulsorNeighbourCount);

#include <cstdint>

#include "bfx/navigator/avoidance/AvoidanceSectors.h"
#include "bfx/navigator/repulsors/Repulsor.h"
#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/geometry/Box.h"
#include "bfx/runtime/handles/AreaHandle.h"
#include "bfx/runtime/handles/ResourceHandle.h"

namespace bfx {

class Space;
struct Area;

/// A point kept together with the handle of the object it was taken from.
struct CachedPoint {
  ResourceHandle source;
  Vec3 point;
};

/// A waypoint as a mover keeps it (space frame, plain pointers).
struct MoverWaypoint {
  Vec3 position;
  uint8_t kind;
  int32_t value;
  /// The link the waypoint starts, or null.
  HandleTargetBase* link;
  Area* area;
};

/// A waypoint as callers receive it: world position and counted handles.
struct Waypoint {
  Vec3 position;
  uint8_t kind = 0;
  int32_t value = 0;
  ResourceHandle link;
  AreaHandle area;
};

/// The largest count the movers take.
inline constexpr uint32_t kMaxMoverCount = 15;
/// The smallest distance the movers take.
inline constexpr float kMinMoverDistance = 0.001f;

/// max - min.
Vec3 BoxExtent(const Box& box);
/// x clamped to [0.001, FLT_MAX].
float ClampMoverDistance(float x);
/// min(n, 15).
uint32_t ClampMoverCount(uint32_t n);
/// A copy of `shape` in which a negative r0 becomes worldScale / 4 and a negative r1 or r2
/// worldScale / 20.
void DefaultRepulsorShape(RepulsorShape* out, const RepulsorShape& shape);
/// Room for `n` neighbours: a smaller buffer is freed and `n` entries allocated (the
/// contents are not kept).
void EnsureNeighbourCapacity(Array<AvoidanceNeighbour>* neighbours, int32_t n);
/// When the holder's handle names a live object, copies its point; true then.
bool GetCachedPoint(const CachedPoint& holder, Vec3* out);
/// The public record of a mover's waypoint in `space`: the position in world coordinates,
/// the kind and value, a handle to its link and an area handle of its area.
void ExportWaypoint(const MoverWaypoint& waypoint, Waypoint* out, Space* space);

}  // namespace bfx
