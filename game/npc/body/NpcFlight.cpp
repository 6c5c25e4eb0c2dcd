// Whether an NPC may fly and should fly to a point, and entry 224's flight elevation: a
// two-dimensional flyer follows its ground path at a height it climbs to slowly and sinks
// from quickly, between 500 and 1500 above the ground (on it under ground follow).
#include <algorithm>
#include <cmath>

#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/body/NpcBodyHandlers.h"
#include "game/npc/locomotion/NpcGroundProbes.h"
#include "game/player/statecontrol/StateControl.h"

namespace {

/// Already flying, a point this near the navigation (squared) is flown to.
constexpr float kFlightReachSquared = 360000.0f;
/// Not yet flying: a point this far, or this far off the navigation (squared), is flown to.
constexpr float kTakeOffDistance = 1200.0f;
constexpr float kOffNavigationSquared = 22500.0f;
/// A flight ends by landing when the point lies this little beyond its navigation point.
constexpr float kLandingMargin = 150.0f;
/// The NPC's own navigation point reaches the point's when they lie this near.
constexpr float kReachablePointSquared = 40000.0f;
/// The band above the ground a flyer keeps, and how fast it climbs and sinks per tick.
constexpr float kLowestElevation = 500.0f;
constexpr float kHighestElevation = 1500.0f;
constexpr float kClimbPerTick = 2.0f;
constexpr float kSinkPerTick = 10.0f;

bool CanFly2DVariable(const NpcComponent& npc) {
  return npc.instance != nullptr && zyn::VariableRef(npc.instance->handle, "npc_canfly2d").GetBool();
}

}  // namespace

bool NpcComponent::IsFlying2D() const { return flight2D && CanFly2DVariable(*this); }

bool NpcComponent::CanFly2D() const { return locomotion.canFly || CanFly2DVariable(*this); }

bool NpcComponent::ShouldFlyTo(const zyn::Vector3& point, uint8_t* outLand) {
  *outLand = 0;
  if (instance == nullptr) return false;
  const float dist = zyn::Distance(instance->position, point);
  zyn::Vector3 onNavigation = {};
  const float h = ProjectionDistanceSq(point, &onNavigation, 0.0f);
  const bool landsThere = dist - std::sqrt(h) < kLandingMargin;
  const bool airborneNow = flight2D || locomotion.flying;
  if (airborneNow && h <= kFlightReachSquared) {
    *outLand = landsThere ? 1 : 0;
    return true;
  }
  const bool canFly2D = CanFly2DVariable(*this);
  if (CanFly2D() && !airborneNow && (dist > kTakeOffDistance || h > kOffNavigationSquared)) {
    if (canFly2D) return true;
    // A free flyer walks when the navigation near it reaches the point.
    zyn::Vector3 own = {};
    if (locomotion.canFly && ProjectionDistanceSq(instance->position, &own, 0.0f) < kOffNavigationSquared &&
        h < kReachablePointSquared && CanReachPoint(own, onNavigation)) {
      return true;
    }
  }
  *outLand = landsThere ? 1 : 0;
  return false;
}

namespace npc_body_handlers {

void UpdateFlightElevation(zyn::StateControl* ctx) {
  NpcComponent* npc = GetInstanceNpcComponent(ctx->owner);
  if (npc == nullptr || npc->instance == nullptr || npc->npcData == nullptr) return;
  NpcLocomotion& loco = npc->locomotion;
  NpcGroundHit hit;
  const float ground =
      GetNpcGroundProbes().Probe(*npc->instance, npc->npcData->groundProbe, false, &hit) ? hit.point.z : 0.0f;
  float cur = npc->flight2D || loco.flying ? npc->flightElevation
                                           : (loco.mover != nullptr ? loco.mover->GetPosition().z : npc->instance->position.z);
  cur = std::max(cur, ground);
  const float offset = loco.groundFollow ? 0.0f : std::clamp(cur - ground, kLowestElevation, kHighestElevation);
  const float goal = std::max(ground + offset, ground);
  const float ticks = zyn::GetShellNeighbour().FrameTime();
  const float delta = std::clamp(goal - cur, -kSinkPerTick * ticks, kClimbPerTick * ticks);
  npc->flight2D = true;
  npc->flightElevation = cur + delta;
  loco.bodyMotion.position.z = npc->flightElevation;
  if (npc->IsFlying2D()) {
    npc->flightAnimState = delta > 0.0f   ? NpcComponent::kFlightAnimClimbing
                           : delta < 0.0f ? NpcComponent::kFlightAnimDescending
                                          : NpcComponent::kFlightAnimLevel;
  }
}

void StopFlightElevation(zyn::StateControl* ctx) {
  NpcComponent* npc = GetInstanceNpcComponent(ctx->owner);
  if (npc == nullptr) return;
  npc->flight2D = false;
  npc->flightElevation = 0.0f;
  npc->flightAnimState = NpcComponent::kFlightAnimNone;
}

}  // namespace npc_body_handlers
