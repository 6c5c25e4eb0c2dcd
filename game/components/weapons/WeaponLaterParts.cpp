// What the firing, ammunition and weapon-message code gives the weapon. Until that code is
// built these answer as a weapon with nothing to play, load or reload.
#include "game/components/weapons/WeaponLaterParts.h"

#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/weapons/WeaponComponent.h"

namespace zyn {

void HandleWeaponMessage(Instance&, uint32_t, const void*) {}

void Relaunch(Instance& projectile) {
  if (ProjectileComponent* component = FindProjectileComponent(&projectile)) RelaunchProjectile(*component);
}

void ResetStickyBombState(Instance&) {}

void WeaponComponent::ApplyAnimSet(const WeaponAnimPair&) {}

void WeaponComponent::LoadNextProjectile() { carryFlags &= ~kCarryLoadNextProjectile; }

bool WeaponComponent::CanReload() const { return false; }

uintptr_t WeaponComponent::Query(uint32_t) const { return 0; }

}  // namespace zyn
