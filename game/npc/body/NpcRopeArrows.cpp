/*
 * Stores a struck NPC's projectile by handle, and layers these parts over the installed ones.
 */
#include "game/npc/body/NpcRopeArrows.h"

#include "engine/instance/Instance.h"
#include "game/components/projectiles/ProjectileImpactParts.h"
#include "game/npc/NpcComponent.h"

void NpcRopeArrowParts::SetNpcRopeArrow(zyn::Instance& npc, zyn::Instance& projectile) {
  if (NpcComponent* component = GetInstanceNpcComponent(&npc)) component->liveProjectile = projectile.handle;
}

void InstallNpcRopeArrows() {
  zyn::ServiceSlot<zyn::ProjectileImpactParts>& slot = zyn::ProjectileImpactPartsSlot();
  // Built on the first call alone, so its inner parts are never itself.
  static NpcRopeArrowParts parts(slot.Get());
  if (&slot.Get() != &parts) slot.Install(parts);
}
