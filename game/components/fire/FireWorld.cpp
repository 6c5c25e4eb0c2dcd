/*
 * Answers a fire's questions about its surroundings by passing them on to the markers, the
 * collision world, the proxy shapes and the explosion and family parts. DefaultFireWorld keeps no
 * data of its own, so each answer is worked out at the call. FireWorldSlot holds the one default
 * object, and the fire state fetches the world through it whenever it needs one.
 */
#include "game/components/fire/FireWorld.h"

#include "engine/collision/CollisionWorld.h"
#include "engine/collision/components/InstanceMarkers.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/neighbours/ThreatStimulus.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"
#include "game/physics/collision/ShapeClosestPoint.h"
#include "game/physics/families/FamilyGameParts.h"
#include "game/physics/families/reactions/ExplosionParts.h"

namespace zyn {

namespace {

constexpr float kHalf = 0.5f;

// Points on the bounds count as inside. A position with a NaN coordinate is outside, since every
// comparison with NaN fails.
bool Inside(const Vector3& p, const Vector3& low, const Vector3& high) {
  return p.x >= low.x && p.x <= high.x && p.y >= low.y && p.y <= high.y && p.z >= low.z && p.z <= high.z;
}

}  // namespace

Vector3 DefaultFireWorld::MarkerPosition(Instance& owner, int32_t marker) {
  if (marker < 0) return owner.position;
  Matrix world;
  GetInstanceMarkerMatrix(&owner, static_cast<uint32_t>(marker), &world, false);
  return world.GetTranslation();
}

uint32_t DefaultFireWorld::InstancesInBox(const Vector3& low, const Vector3& high, Instance** out, uint32_t capacity) {
  uint32_t count = 0;
  for (Instance& instance : UsedInstances()) {
    if (count == capacity) break;
    // The instance's position alone decides, not its extent. The scan ends once capacity entries
    // are written: with capacity 2 and three matches, the third is left out.
    if (Inside(instance.position, low, high)) out[count++] = &instance;
  }
  return count;
}

bool DefaultFireWorld::SightBlocked(const Vector3& from, const Vector3& to, uint32_t mask, Instance& ignore) {
  RayHit hit;
  return GetCollisionWorld().RayCast(mask, from, to, &hit, &ignore, nullptr);
}

Vector3 DefaultFireWorld::TestPoint(Instance& target, const Vector3& flame) {
  const ProxyComponent* proxy = FindProxyComponent(&target);
  if (proxy != nullptr && proxy->shape != nullptr) return ClosestPointOnShape(*proxy->shape, flame);
  return target.position;
}

Instance* DefaultFireWorld::Carrier(Instance& owner) { return ExplosionPartsSlot().Get().Carrier(owner); }

uint32_t DefaultFireWorld::NowMs() { return FamilyGamePartsSlot().Get().GameTimeMs(); }

void DefaultFireWorld::Threaten(Instance& owner, float rangeA, float rangeB) {
  // Amount A from the fire, full within half of range B and falling off to nothing at B.
  ThreatStimulus stimulus = {};
  stimulus.position = owner.position;
  stimulus.amount = rangeA;
  stimulus.outerRadius = rangeB;
  // With rangeB at 8 the inner radius is 4 and the outer radius 8.
  stimulus.innerRadius = rangeB * kHalf;
  stimulus.hasPosition = stimulus.radiusLimit = stimulus.distanceFalloff = 1;
  SendThreatStimulus(&owner, stimulus);
}

ServiceSlot<FireWorld>& FireWorldSlot() {
  // The default world is constructed before the slot that refers to it, and is therefore destroyed
  // after it.
  static DefaultFireWorld world;
  static ServiceSlot<FireWorld> slot(world, ServiceDefault::kReal);
  return slot;
}

}  // namespace zyn
