#include "game/components/projectiles/ProjectileImpactParts.h"

namespace zyn {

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
