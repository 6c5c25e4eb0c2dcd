#pragma once
// The menu manager's event listener: one class for every game event the HUD reacts to, told
// apart by the event's id. The manager keeps three for the whole game (combat entry and exit,
// collectibles picked up); a HUD record keeps twelve in a network game, bound to its player.
//
//   auto* listener = new MenuManagerListener(manager, "evMPOnFlash", player->uniqueId);
//   ...  the event manager calls HandleEvent  ...
//   delete listener;   // unregisters

#include <cstdint>

#include "engine/core/events/EventListener.h"

namespace zyn {

class MenuManagerImpl;
class Player;

class MenuManagerListener final : public EventListener {
 public:
  /// Listens for the named event on an instance id (0: events sent to no instance), registered
  /// at once.
  MenuManagerListener(MenuManagerImpl& manager, const char* eventName, uint32_t instanceId);
  /// The reaction of the manager to the event (MenuManagerImpl::HandleHudEvent).
  void HandleEvent(EventId id, Msg* msg) override;
  /// The player an instance payload (kind 5, an intro id) names, when that instance is a
  /// player character; null otherwise.
  static Player* GetEventPlayer(const void* payload);

 private:
  MenuManagerImpl& manager_;
};

}  // namespace zyn
