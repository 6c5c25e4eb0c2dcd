// What the animation, projectile-loading and gadget code gives the weapon. Until that code is
// built these answer as a weapon with nothing to play or load.
#include "game/components/weapons/WeaponLaterParts.h"

#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/weapons/WeaponComponent.h"

namespace zyn {

void Relaunch(Instance& projectile) {
  if (ProjectileComponent* component = FindProjectileComponent(&projectile)) RelaunchProjectile(*component);
}

void ResetStickyBombState(Instance&) {}

void WeaponComponent::ApplyAnimSet(const WeaponAnimPair&) {}

void WeaponComponent::LoadNextProjectile() { carryFlags &= ~kCarryLoadNextProjectile; }

}  // namespace zyn
