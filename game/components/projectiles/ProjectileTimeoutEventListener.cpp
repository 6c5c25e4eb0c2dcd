/*
 * Ties a named event on a projectile's instance to that projectile's timeout, finding the
 * component again through the stored slot and unique id when the event arrives.
 */
#include "game/components/projectiles/ProjectileTimeoutEventListener.h"

#include "engine/instance/Instance.h"
#include "game/components/projectiles/ProjectileComponentArray.h"

namespace zyn {

// An event id of 0 means no listener is allocated, so callers have to handle null.
ProjectileTimeoutEventListener* ProjectileTimeoutEventListener::Create(Instance& projectile) {
  const EventId id = EventManager::MakeEventId(kEventName);
  return id != 0 ? new ProjectileTimeoutEventListener(id, projectile) : nullptr;
}

ProjectileTimeoutEventListener::ProjectileTimeoutEventListener(EventId id, Instance& projectile)
    : EventListener(id, &projectile, nullptr, kUnsetUserWord, kUnsetUserWord, kRegistered),
      projectile_(projectile.handle) {}

void ProjectileTimeoutEventListener::HandleEvent(EventId, Msg*) {
  if (ProjectileComponent* component = ProjectileComponentArray().Find(projectile_.slotIndex, projectile_.uniqueId))
    ProjectileTimeout(*component);
}

}  // namespace zyn
