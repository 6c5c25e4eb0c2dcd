/*
 * Fills the effect, bullet-strike and projectile callback slots at set-up, and passes later hits
 * on to the strike hook through LeaveBulletStrike.
 */
#include "game/physics/PhysicsCallbacks.h"

#include "game/physics/effects/EffectHooks.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "game/physics/families/projectiles/BulletStrike.h"
#include "game/physics/families/projectiles/ProjectileHitFilters.h"
#include "game/physics/families/projectiles/ProjectileShapeCallbacks.h"

namespace zyn {

namespace {
bool g_installed = false;
BulletStrikeHook g_bulletStrike = nullptr;
}  // namespace

void ObjectFamilyFragment(Instance&, const void*) {}

// The multibody client has to be initialised beforehand: without its world the two projectile
// installs are skipped, while the effect and strike hooks are still set.
void InstallGamePhysicsCallbacks() {
  InstallEffectHooks();
  SetBulletStrikeHook(&SpawnBulletStrike);
  // The multibody client's world is made before the instance system starts.
  if (PhysicsWorld* world = GetMultibodyClient().World()) {
    InstallProjectileShapeCallbacks(*world);
    InstallProjectileHitFilters(*world);
  }
  // Raised even when there was no world, so it does not tell whether the projectile callbacks are
  // in one.
  g_installed = true;
}

bool AreGamePhysicsCallbacksInstalled() { return g_installed; }

void SetBulletStrikeHook(BulletStrikeHook hook) { g_bulletStrike = hook; }

Instance* LeaveBulletStrike(Instance* struck, uint16_t objectId, const Vector3& point, const Vector3& normal,
                            float offset, Instance* parent) {
  return g_bulletStrike != nullptr ? g_bulletStrike(struck, objectId, point, normal, offset, parent) : nullptr;
}

}  // namespace zyn
