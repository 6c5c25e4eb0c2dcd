#pragma once
// The listener a range-limited projectile keeps once it sticks: the event
// "projectileForcedTimeout" on its instance (sent by the player's rope activity) times it out.
// It names its projectile by handle, so a projectile gone before the event is skipped.
//
//   projectile.timeoutListener = zyn::ProjectileTimeoutEventListener::Create(*projectile.owner);
//   zyn::DestroyProjectileParts(projectile);   // deletes it with the rest

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventManager.h"

namespace zyn {

class ProjectileTimeoutEventListener final : public EventListener {
 public:
  /// The name of the event it listens for.
  static constexpr const char* kEventName = "projectileForcedTimeout";
  /// Registers a new listener on the projectile instance; null when the event has no id.
  static ProjectileTimeoutEventListener* Create(Instance& projectile);

  ProjectileTimeoutEventListener(EventId id, Instance& projectile);
  /// Times the projectile out when it still has its component.
  void HandleEvent(EventId id, Msg* msg) override;

 private:
  InstanceHandle projectile_;
};

}  // namespace zyn
