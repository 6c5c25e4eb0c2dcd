/*
 * Supplies small helpers for movers: clamps, default shapes, buffer room, cached points and the
 * conversion of a waypoint to its public form.
 */
#include "bfx/navigator/components/NavigatorOperations.h"

#include "bfx/planner/planner/PlannerHandles.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/system/Space.h"
#include "bfx/runtime/system/SystemContext.h"

namespace bfx {

Vec3 BoxExtent(const Box& box) { return box.max - box.min; }

float ClampMoverDistance(float x) { return Clamp(x, kMinMoverDistance, kMaxFloat); }

uint32_t ClampMoverCount(uint32_t n) { return n < kMaxMoverCount ? n : kMaxMoverCount; }

void DefaultRepulsorShape(RepulsorShape* out, const RepulsorShape& shape) {
  const float scale = GetWorldScale();
  *out = shape;
  // The scale is read at this call, so a scale of 2 gives 0.5 for r0 and 0.1 for the other two; a
  // part of exactly 0 is kept.
  if (out->r0 < 0.0f) out->r0 = scale / 4.0f;
  if (out->r1 < 0.0f) out->r1 = scale / 20.0f;
  if (out->r2 < 0.0f) out->r2 = scale / 20.0f;
}

void EnsureNeighbourCapacity(Array<AvoidanceNeighbour>* neighbours, int32_t n) {
  if (neighbours->Capacity() >= n) return;
  // Freeing first means the old entries are not carried into the new buffer; a buffer already
  // large enough keeps its entries.
  neighbours->ClearAndFree();
  neighbours->Grow(n);
}

bool GetCachedPoint(const CachedPoint& holder, Vec3* out) {
  if (!holder.source.IsValid()) return false;
  *out = holder.point;
  return true;
}

void ExportWaypoint(const MoverWaypoint& waypoint, Waypoint* out, Space* space) {
  out->position = space->LocalToWorld(waypoint.position);
  out->kind = waypoint.kind;
  out->value = waypoint.value;
  out->link = ResourceHandle::To(waypoint.link);
  MakeAreaHandle(&out->area, space, waypoint.area);
}

}  // namespace bfx
