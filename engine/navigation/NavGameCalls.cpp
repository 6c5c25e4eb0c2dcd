/*
 * Looks up areas and handle states in the middleware and converts rotations between its axes and
 * the engine's matrix rows. Both directions negate the forward axis, so they must change together.
 */
#include "engine/navigation/NavGameCalls.h"

#include "bfx/planner/planner/PlannerQueries.h"
#include "bfx/planner/search/AreaFilter.h"
#include "bfx/runtime/handles/HandleBlock.h"
#include "bfx/runtime/resources/PlacementRecord.h"
#include "bfx/runtime/system/MiddlewareLock.h"
#include "bfx/runtime/system/SystemContext.h"
#include "bfx/runtime/system/World.h"

namespace zyn {

void GetNavAreaAtPosition(bfx::AreaHandle* out, const Vector3& position, uint32_t layer, float radius,
                          const bfx::AreaFilter& filter) {
  // Emptied before the early returns, so a caller never keeps an area from an earlier query.
  out->Reset();
  if (bfx::g_system == nullptr) return;
  // Held until return, covering both the world check and the search.
  const bfx::MiddlewareLock lock;
  if (bfx::g_system->world == nullptr) return;
  // `out` is a single handle, so the search may write no more than one.
  constexpr int32_t kOneArea = 1;
  bfx::FindAreasInRadius(bfx::g_system->world->defaultSpaceHandle, {position.x, position.y, position.z}, layer,
                         filter, radius, kOneArea, out);
}

void ToNavVector(Vector4* out, float x, float y, float z) { *out = {x, y, z, 0.0f}; }

bool IsObstacleHandleLive(const bfx::ResourceHandle& obstacle) {
  const int32_t state = obstacle.GetState();
  return obstacle.IsValid() || state == bfx::HandleBlock::kPending || state == bfx::HandleBlock::kBound;
}

void ToNavOrientation(bfx::Quaternion* out, const Quaternion& orientation) {
  Matrix rotation;
  rotation.FromQuaternion(orientation);
  // Row 1 holds backward: an identity orientation has row 1 (0, 1, 0), giving forward (0, -1, 0).
  const bfx::Vec3 forward{-rotation.m[1][0], -rotation.m[1][1], -rotation.m[1][2]};
  const bfx::Vec3 up{rotation.m[2][0], rotation.m[2][1], rotation.m[2][2]};
  *out = bfx::LookRotation(forward, up);
}

void PlacementToMatrix(const bfx::PlacementRecord& placement, Matrix* out) {
  const bfx::AxisRows axes = bfx::PlacementAxes(placement.orientation, placement.position);
  // Axis a = (1, 0, 0) becomes row 1 = (-1, 0, 0). The last row is constant, so the placement's
  // position is dropped.
  out->SetRows({axes.b.x, axes.b.y, axes.b.z, 0.0f}, {-axes.a.x, -axes.a.y, -axes.a.z, 0.0f},
               {axes.c.x, axes.c.y, axes.c.z, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f});
}

void PlacementToQuaternion(Quaternion* out, const bfx::PlacementRecord& placement) {
  Matrix rotation;
  PlacementToMatrix(placement, &rotation);
  out->FromMatrix(rotation);
}

}  // namespace zyn
