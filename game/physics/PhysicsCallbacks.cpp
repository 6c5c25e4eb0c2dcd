#include "game/physics/PhysicsCallbacks.h"

#include "game/physics/EffectHooks.h"

namespace zyn {

namespace {
bool g_installed = false;
BulletStrikeHook g_bulletStrike = nullptr;
}  // namespace

void ObjectFamilyFragment(Instance&, const void*) {}

void InstallGamePhysicsCallbacks() {
  InstallEffectHooks();
  // The projectile shape callbacks and the bullet-strike hook are installed here with the
  // projectile family.
  g_installed = true;
}

bool AreGamePhysicsCallbacksInstalled() { return g_installed; }

void SetBulletStrikeHook(BulletStrikeHook hook) { g_bulletStrike = hook; }

Instance* LeaveBulletStrike(Instance* struck, uint16_t objectId, const Vector3& point, const Vector3& normal,
                            float offset, Instance* parent) {
  return g_bulletStrike != nullptr ? g_bulletStrike(struck, objectId, point, normal, offset, parent) : nullptr;
}

}  // namespace zyn
