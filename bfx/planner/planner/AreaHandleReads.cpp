// An area handle's reads of its area in world coordinates (declared with the handle, which
// lies below the planner's area layout).
#include "bfx/planner/geometry/ClosestPoint.h"
#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/runtime/geometry/Transform.h"
#include "bfx/runtime/handles/AreaHandle.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "bfx/runtime/system/Space.h"

namespace bfx {
namespace {

// The answer when the area or its space is not there. It equals a real point at the world origin,
// so a caller that must tell the two apart has to check the handle itself.
constexpr Vec3 kZero{0.0f, 0.0f, 0.0f};

const Area* AreaOf(const AreaHandle& handle) { return static_cast<const Area*>(handle.GetArea()); }

// The area's vertex `index` (taken modulo its count when `wrap`) in world coordinates, or the
// zero vector.
Vec3 VertexInWorld(const AreaHandle& handle, int32_t index, bool wrap) {
  const MiddlewareLock lock;
  const Area* area = AreaOf(handle);
  const Space* space = handle.GetSpace();
  // The range test comes before the wrap, so an index equal to the edge count is refused, not
  // taken round to 0.
  if (area == nullptr || space == nullptr || index < 0 || index >= static_cast<int32_t>(area->EdgeCount())) return kZero;
  // An edge ends where the next one starts. With 4 edges, edge 1 ends at vertex 2 and edge 3 at (3
  // + 1) % 4 = vertex 0.
  const uint32_t at = wrap ? (static_cast<uint32_t>(index) + 1) % area->EdgeCount() : static_cast<uint32_t>(index);
  return space->LocalToWorld(area->Edges()[at].vertex);
}

}  // namespace

void AreaHandle::GetNormal(Vec3* out) const {
  const MiddlewareLock lock;
  const Area* area = AreaOf(*this);
  const Space* space = GetSpace();
  *out = area != nullptr && space != nullptr ? TransformDirection(area->GetNormal(), space->GetSpaceToWorld()) : kZero;
}

void AreaHandle::GetClosestPoint(Vec3* out, const Vec3& point, EdgeHit* hit) const {
  const MiddlewareLock lock;
  const Area* area = AreaOf(*this);
  const Space* space = GetSpace();
  if (area == nullptr || space == nullptr) {
    *out = kZero;
    return;
  }
  Vec3 nearest;
  int32_t edge = -1;
  // The area's geometry is in space coordinates, so the point is converted on the way in and the
  // result on the way out.
  ClosestPointOnArea(&nearest, *area, space->WorldToLocal(point), &edge);
  // The first field is 1 only when the search named an edge; an `edge` still at -1 gives 0.
  if (hit != nullptr) *hit = {edge != -1 ? 1u : 0u, edge};
  *out = space->LocalToWorld(nearest);
}

void AreaHandle::GetCentre(Vec3* out) const {
  const MiddlewareLock lock;
  const Area* area = AreaOf(*this);
  const Space* space = GetSpace();
  *out = area != nullptr && space != nullptr ? space->LocalToWorld(area->centre) : kZero;
}

void AreaHandle::GetVertex(Vec3* out, int32_t index) const { *out = VertexInWorld(*this, index, false); }

void AreaHandle::GetEdgeEnd(Vec3* out, int32_t index) const { *out = VertexInWorld(*this, index, true); }

}  // namespace bfx
