#pragma once
// What a squad asks of the world about the ground and its members' navigation while it
// surrounds and orbits a target: the ground under a ring slot, the areas under points, where a
// member can stand and walk, and whether it can reach or fly near a point. The slot's default
// asks the collision world, the navigation and the members' own services; tests script a fake.
//
//   zyn::Vector3 ground;
//   if (GetSquadNavigation().GroundBelow(top, bottom, &ground)) slot.position.z = ground.z;
//   const bfx::AreaHandle area = GetSquadNavigation().AreaAt(point, layer);

#include <cstdint>

#include "bfx/runtime/handles/AreaHandle.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {
class Instance;
struct Matrix;
}  // namespace zyn

class NpcComponent;

class SquadNavigation {
 public:
  /// The collision filter of the ring's ground rays: static and dynamic collision.
  static constexpr uint32_t kGroundRayFilter = 0x442411C3;

  virtual ~SquadNavigation() = default;
  /// The first hit of the segment from `top` to `bottom` into `hit`; false when nothing is hit.
  virtual bool GroundBelow(const zyn::Vector3& top, const zyn::Vector3& bottom, zyn::Vector3* hit) = 0;
  /// The area of navigation layer `layer` at the point (searched within 1000); none: a null handle.
  virtual bfx::AreaHandle AreaAt(const zyn::Vector3& point, uint32_t layer) = 0;
  /// The area's point nearest to `point`.
  virtual zyn::Vector3 ClosestPoint(const bfx::AreaHandle& area, const zyn::Vector3& point) = 0;
  /// Where the area's first edge starts and ends, and its plane normal; false for no area.
  virtual bool FirstEdgeAndNormal(const bfx::AreaHandle& area, zyn::Vector3* edgeStart, zyn::Vector3* edgeEnd,
                                  zyn::Vector3* normal) = 0;
  /// Whether a straight probe from `from` on `area` reaches `to` unstopped; the area it reached
  /// into `reached`.
  virtual bool ProbeReaches(const bfx::AreaHandle& area, const zyn::Vector3& from, const zyn::Vector3& to,
                            bfx::AreaHandle* reached) = 0;
  /// The NPC's projection of the point onto its navigation layer (NpcComponent::ProjectPointOnLayer
  /// within 50 in height, no clearance).
  virtual zyn::Vector3 ProjectOnLayer(NpcComponent& npc, const zyn::Vector3& point) = 0;
  /// Squared distance from the point to the NPC's projection of it on `area` (into `out`),
  /// kept `clearance` from walls.
  virtual float ProjectionDistanceSq(NpcComponent& npc, const bfx::AreaHandle& area, const zyn::Vector3& point,
                                     zyn::Vector3* out, float clearance) = 0;
  /// Whether the NPC finds a walk of at most 10 walks from `from` to `to`, no more than 5 %
  /// longer than the straight line.
  virtual bool CanWalkBetween(NpcComponent& npc, const bfx::AreaHandle& fromArea, const zyn::Vector3& from,
                              const bfx::AreaHandle& toArea, const zyn::Vector3& to) = 0;
  /// Whether the target is out of the NPC's reach on foot (with `extraRadius`).
  virtual bool IsTargetUnreachable(NpcComponent& npc, zyn::Instance& target, float extraRadius) = 0;
  /// Whether a flight volume of the NPC lies near the point.
  virtual bool CanFlyNear(NpcComponent& npc, const zyn::Vector3& point) = 0;
};

zyn::ServiceSlot<SquadNavigation>& SquadNavigationSlot();
inline SquadNavigation& GetSquadNavigation() { return SquadNavigationSlot().Get(); }

/// The frame of the navigation area at `point` on `layer` (SquadAreaFrame.cpp): its rows the
/// unit direction of the area's first edge, the unit of normal x edge, the area's normal, and
/// `point`. Without an area, or where its edge and normal make no frame, the identity moved to
/// `point`, and false.
bool AreaFrameAtPoint(zyn::Matrix* out, const zyn::Vector3& point, uint32_t layer);
