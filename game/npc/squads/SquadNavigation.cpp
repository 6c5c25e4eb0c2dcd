/*
 * Answers a squad's questions about ground and navigation by passing them to the collision world,
 * the navigation services or the member concerned. The class keeps no state, so calls may come in
 * any order. Ground and area lookups depend on the point alone, while projection, walking and
 * flying are asked of one NPC and so follow that NPC's own navigation. Callers reach it through
 * the slot at the end, which hands out this implementation by default.
 */
#include "game/npc/squads/SquadNavigation.h"

#include "bfx/planner/planner/NavProbe.h"
#include "bfx/planner/search/AreaFilter.h"
#include "engine/collision/CollisionWorld.h"
#include "engine/collision/rays/RayHit.h"
#include "engine/instance/Instance.h"
#include "engine/navigation/AIMiddleware.h"
#include "engine/navigation/NavVectors.h"
#include "engine/navigation/NavigationQueries.h"
#include "game/npc/NpcComponent.h"

namespace {

// Squads look for the area under a point this far around it.
constexpr float kAreaSearchRange = 1000.0f;
// A member's projection keeps within this height of the point.
constexpr float kProjectionHeight = 50.0f;

zyn::Vector3 FromNav(const bfx::Vec3& v) { return {v.x, v.y, v.z, 0.0f}; }

class GameSquadNavigation final : public SquadNavigation {
 public:
  // On a miss `hit` is left as it was, so the result must be checked before it is used.
  bool GroundBelow(const zyn::Vector3& top, const zyn::Vector3& bottom, zyn::Vector3* hit) override {
    zyn::SimpleRayHit ray = {};
    if (!zyn::RayCastGameWorld(kGroundRayFilter, top, bottom, &ray, nullptr)) return false;
    *hit = ray.hit.point;
    return true;
  }
  bfx::AreaHandle AreaAt(const zyn::Vector3& point, uint32_t layer) override {
    bfx::AreaHandle area;
    zyn::GetAIMiddleware().GetNavAreaAtPosition(&area, point, layer, kAreaSearchRange);
    return area;
  }
  zyn::Vector3 ClosestPoint(const bfx::AreaHandle& area, const zyn::Vector3& point) override {
    return zyn::GetNavigationQueries().ClosestPoint(area, point);
  }
  bool FirstEdgeAndNormal(const bfx::AreaHandle& area, zyn::Vector3* edgeStart, zyn::Vector3* edgeEnd,
                          zyn::Vector3* normal) override {
    // Guards the reads below, which need a real area; the three outputs stay unwritten when it
    // fails.
    if (!area.IsValid()) return false;
    bfx::Vec3 start, end, up;
    area.GetVertex(&start, 0);
    area.GetEdgeEnd(&end, 0);
    area.GetNormal(&up);
    *edgeStart = FromNav(start);
    *edgeEnd = FromNav(end);
    *normal = FromNav(up);
    return true;
  }
  bool ProbeReaches(const bfx::AreaHandle& area, const zyn::Vector3& from, const zyn::Vector3& to,
                    bfx::AreaHandle* reached) override {
    const zyn::Vector3 direction = {to.x - from.x, to.y - from.y, to.z - from.z, 0.0f};
    const float distance = zyn::Distance(from, to);
    bfx::NavProbeResult result;
    // The result is prepared with the start point before the probe fills it in.
    bfx::ResetNavProbeResult(zyn::ToVec3(from), &result);
    bfx::NavProbe(area, zyn::ToVec3(from), zyn::ToVec3(direction), distance, bfx::AreaFilter{}, &result);
    // Any hit counts as being stopped short, and `reached` is then not written.
    if (result.hit != 0) return false;
    *reached = result.area;
    return true;
  }
  // OrbitPointOnMesh measures how far this result lies from the point it asked about, and pulls
  // the orbit in when the gap is over 100.
  zyn::Vector3 ProjectOnLayer(NpcComponent& npc, const zyn::Vector3& point) override {
    return npc.ProjectPointOnLayer(point, kProjectionHeight, 0.0f);
  }
  float ProjectionDistanceSq(NpcComponent& npc, const bfx::AreaHandle& area, const zyn::Vector3& point,
                             zyn::Vector3* out, float clearance) override {
    return npc.ProjectionDistanceSq(area, point, out, clearance);
  }
  bool CanWalkBetween(NpcComponent& npc, const bfx::AreaHandle& fromArea, const zyn::Vector3& from,
                      const bfx::AreaHandle& toArea, const zyn::Vector3& to) override {
    return npc.CanWalkBetween(fromArea, from, toArea, to);
  }
  bool IsTargetUnreachable(NpcComponent& npc, zyn::Instance& target, float extraRadius) override {
    return npc.IsTargetUnreachable(&target, extraRadius, false);
  }
  bool CanFlyNear(NpcComponent& npc, const zyn::Vector3& point) override { return npc.CanFlyNear(point, nullptr); }
};

}  // namespace

zyn::ServiceSlot<SquadNavigation>& SquadNavigationSlot() {
  // Both are built on the first call and live until the program ends. The implementation must come
  // first, since the slot is constructed from it; statics are destroyed in reverse, so it also
  // outlives the slot.
  static GameSquadNavigation navigation;
  static zyn::ServiceSlot<SquadNavigation> slot(navigation, zyn::ServiceDefault::kReal);
  return slot;
}
