#include "game/components/projectiles/ProjectileImpactParts.h"

#include "game/components/GameplayComponentArrays.h"
#include "game/components/SmallGameplayComponents.h"

namespace zyn {

namespace {
// The byte of a sensible definition that marks a grapple point.
constexpr uint32_t kGrapplePointByte = 2;
}  // namespace

bool LeastProjectileImpactParts::IsGrapplePoint(Instance& instance) {
  const SensibleComponent* sensible = FindSensibleComponent(&instance);
  if (sensible == nullptr || sensible->definition == nullptr) return false;
  return static_cast<const uint8_t*>(sensible->definition)[kGrapplePointByte] != 0;
}

ServiceSlot<ProjectileImpactParts>& ProjectileImpactPartsSlot() {
  static LeastProjectileImpactParts least;
  static ServiceSlot<ProjectileImpactParts> slot(least);
  return slot;
}

ServiceSlot<ProjectileHitRules>& ProjectileHitRulesSlot() {
  static LeastProjectileHitRules least;
  static ServiceSlot<ProjectileHitRules> slot(least);
  return slot;
}

}  // namespace zyn
