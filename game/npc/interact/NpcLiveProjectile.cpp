// The projectile an NPC fired last: a rope it hangs from or pulls by is timed out once the NPC
// is done with the use it served.
#include "engine/core/events/EventManager.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/projectiles/ProjectileData.h"
#include "game/components/projectiles/ProjectileTimeoutEventListener.h"
#include "game/npc/NpcComponent.h"
#include "game/physics/families/projectiles/ProjectileComponent.h"

void NpcComponent::ForceProjectileTimeout() const {
  zyn::Instance* projectile = liveProjectile.IsSet() ? zyn::GetInstance(liveProjectile) : nullptr;
  if (projectile == nullptr) return;
  const zyn::ProjectileComponent* component = zyn::FindProjectileComponent(projectile);
  if (component == nullptr || !zyn::AnyProjectileResponse(component->data, zyn::ProjectileResponse::kRope)) return;
  if (zyn::EventManager* events = zyn::GetEventManager())
    events->SendByName(zyn::ProjectileTimeoutEventListener::kEventName, projectile, 0, nullptr, 0);
}
