/*
 * Finds ground by casting rays straight down and can lower a character onto what it finds. The two
 * height queries return a usable height even on a miss, so DropToGroundAfterSeize can take the
 * smaller of ground and current height without a separate test for failure.
 */
#include "game/player/melee/seize/SeizeGround.h"

#include <algorithm>

#include "engine/collision/CollisionWorld.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceOrientation.h"
#include "game/player/melee/MeleeAttack.h"

namespace zyn {

namespace {
/// A static cast only.
constexpr uint32_t kStaticRay = 3;
constexpr uint32_t kSeizeGroundMask = 0x2418C7;
constexpr float kPointRayRise = 200.0f;
constexpr float kBelowRayRise = 50.0f;
constexpr float kBelowRayDepth = 1500.0f;
}  // namespace

float GroundHeightAtPoint(const Vector3& point) {
  // With the point at z 10 the ray runs from 210 to 10, so a slab at 50 gives 50, while ground at
  // 5 is out of reach and gives 10.
  const Vector3 start{point.x, point.y, point.z + kPointRayRise, 0.0f};
  SimpleRayHit hit;
  return RayCastGameWorld(kStaticRay, start, point, &hit, nullptr) ? hit.hit.point.z : point.z;
}

float GroundHeightBelow(Instance* character, Instance* ignore) {
  if (character == nullptr) return 0.0f;
  const Vector3& at = character->position;
  const Vector3 start{at.x, at.y, at.z + kBelowRayRise, 0.0f};
  const Vector3 end{at.x, at.y, at.z - kBelowRayDepth, 0.0f};
  CollisionWorld& world = GetCollisionWorld();
  // The exclusion is state of the shared world, so nothing may return between here and
  // RestoreExcludedInstances.
  world.ExcludeInstanceTree(character);
  SimpleRayHit hit;
  const bool found = world.RayCastSimple(kSeizeGroundMask, start, end, &hit, ignore);
  world.RestoreExcludedInstances();
  // A hit of another kind counts as no ground.
  const bool ground = found && (hit.hit.kind == kRayHitStatic || hit.hit.kind == kRayHitDynamic);
  return ground ? hit.hit.point.z : at.z;
}

void DropToGroundAfterSeize(Instance* character, Instance* ignore, const SeizePlacementSide* side) {
  if (character == nullptr || side == nullptr || side->dropAtDetach == 0) return;
  VariableRef(*character, Symbol::FromId(side->waitSymbol)).SetBool(0);
  // The cast starts a little above the character: ground found there is not below it.
  const float floor = std::min(character->position.z, GroundHeightBelow(character, ignore));
  const Vector3 at{character->position.x, character->position.y, floor, 0.0f};
  SetInstancePosition(*character, at);
}

}  // namespace zyn
