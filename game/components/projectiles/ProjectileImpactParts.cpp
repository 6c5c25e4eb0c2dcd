/*
 * Supplies the fallback answers used until another service is installed, and the two slots through
 * which projectile code reaches them. Rope permission is passed on to the hit rules slot, so
 * installing other rules changes the answer here too. An impulse goes straight to the hit's rigid
 * body instead of a queue.
 */
#include "game/components/projectiles/ProjectileImpactParts.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/physics/PhysicsBody.h"
#include "game/physics/families/projectiles/ProjectileComponent.h"

#include "game/components/GameplayComponentArrays.h"
#include "game/components/SmallGameplayComponents.h"
#include "game/components/sensible/SensibleQueries.h"

namespace zyn {

// The zyn:: prefix is needed: unqualified, the name would find this member and call itself without
// end.
bool LeastProjectileImpactParts::IsGrapplePoint(Instance& instance) { return zyn::IsGrapplePoint(instance); }

// The shooter's permission comes first and applies to world hits too; the remaining tests concern
// NPCs only. An override of -1 or kRope lets the rope hold, any other refuses it.
bool LeastProjectileImpactParts::CanRopeAttach(ProjectileComponent& projectile, Instance* hit,
                                               const CollisionPrimRef* primitive) {
  ProjectileHitRules& rules = ProjectileHitRulesSlot().Get();
  Instance* shooter = projectile.shooter.IsSet() ? GetInstance(projectile.shooter) : nullptr;
  if (shooter != nullptr && !rules.RopeAttachPermitted(*shooter)) return false;
  if (hit == nullptr || (hit->flags & Instance::kNpcFlag) == 0) return true;
  if (!rules.NpcAllowsRope(*hit)) return false;
  // The NPC's game flags may claim the hit for another response; a rope holds only without one.
  const int32_t answer = projectile.owner != nullptr ? rules.ResponseOverride(*hit, *projectile.owner, primitive) : -1;
  return answer == -1 || answer == static_cast<int32_t>(ProjectileResponse::kRope);
}

void LeastProjectileImpactParts::QueueImpulse(Instance& hit, Instance*, const Vector3& point, const Vector3& impulse) {
  PhysicsBody* body = ProjectileComponent::BodyOf(&hit);
  if (body == nullptr) return;
  body->Wake();
  body->ApplyImpulseAtPoint(impulse, point);
}

ServiceSlot<ProjectileImpactParts>& ProjectileImpactPartsSlot() {
  // Declared before the slot, so it exists when the slot is built on it and is destroyed after it.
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
