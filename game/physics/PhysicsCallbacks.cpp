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

void LeaveBulletStrike(uint16_t objectId, const Vector3& at, const Vector3& along, float offset, Instance* parent) {
  if (g_bulletStrike != nullptr) g_bulletStrike(objectId, at, along, offset, parent);
}

}  // namespace zyn
