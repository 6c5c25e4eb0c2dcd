#include "game/physics/families/projectiles/ProjectileParts.h"

#include "engine/instance/Instance.h"
#include "game/physics/families/projectiles/ProjectileComponent.h"

namespace zyn {

void LeastProjectileParts::Place(Instance& projectile, const Vector3& position) { projectile.position = position; }

// The gameplay side owns the rope, the joint and the listener the record points at: however the
// component goes (removed with its instance, or the whole array emptied), they go with it.
ProjectileComponent::~ProjectileComponent() { ProjectilePartsSlot().Get().DestroyParts(*this); }

ServiceSlot<ProjectileParts>& ProjectilePartsSlot() {
  static LeastProjectileParts least;
  static ServiceSlot<ProjectileParts> slot(least);
  return slot;
}

}  // namespace zyn
