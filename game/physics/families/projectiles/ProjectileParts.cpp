#include "game/physics/families/projectiles/ProjectileParts.h"

#include "engine/instance/Instance.h"

namespace zyn {

void LeastProjectileParts::Place(Instance& projectile, const Vector3& position) { projectile.position = position; }

ServiceSlot<ProjectileParts>& ProjectilePartsSlot() {
  static LeastProjectileParts least;
  static ServiceSlot<ProjectileParts> slot(least);
  return slot;
}

}  // namespace zyn
