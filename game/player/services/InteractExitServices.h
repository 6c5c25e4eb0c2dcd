#pragma once
// What the end of the player's interaction asks of the layers above her and of the parts of
// the gameplay components not built yet: her network player (master copy with nothing
// pending, its replicated interaction index), the object's network interaction component
// told that she left an entry, her network inventory, the registered interaction listeners
// and a weapon's return to its idle state. The least services are those of an offline game
// with no listeners: no network player, no network inventory, nothing told, and every entry
// lets its object be picked up.
//
//   zyn::InteractExitServices& net = zyn::GetInteractExitServices();
//   if (net.IsNetPlayerIdleMaster(*hero)) net.ClearReplicatedInteractionIndex(*hero);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class WeaponComponent;
struct InteractProfile;

class InteractExitServices {
 public:
  virtual ~InteractExitServices() = default;
  /// True when the player has a network player that holds the master copy of its object and
  /// has no operation pending.
  virtual bool IsNetPlayerIdleMaster(Instance& player) = 0;
  /// Her network player's replicated interaction index = 0.
  virtual void ClearReplicatedInteractionIndex(Instance& player) = 0;
  /// Tells the object's network interaction component that the player left entry `index`.
  virtual void TellEntryLeft(Instance& object, uint16_t index, Instance& player) = 0;
  /// True when her inventory has a network inventory.
  virtual bool HasNetInventory(Instance& player) = 0;
  /// Adds one of the item through her network inventory.
  virtual void AddToNetInventory(Instance& player, Instance& item) = 0;
  /// Calls every registered interaction listener with the player, the object and the entry.
  virtual void NotifyInteractionListeners(Instance& player, Instance& object, const InteractProfile* entry) = 0;
  /// Puts the weapon back to its idle state.
  virtual void ResetWeaponState(WeaponComponent& weapon) = 0;
  /// The entry's no-pick-up byte (the interact profile's layout does not name it yet).
  virtual uint8_t NoPickUpByte(const InteractProfile& entry) = 0;
};

class LeastInteractExitServices final : public InteractExitServices {
 public:
  bool IsNetPlayerIdleMaster(Instance&) override { return false; }
  void ClearReplicatedInteractionIndex(Instance&) override {}
  void TellEntryLeft(Instance&, uint16_t, Instance&) override {}
  bool HasNetInventory(Instance&) override { return false; }
  void AddToNetInventory(Instance&, Instance&) override {}
  void NotifyInteractionListeners(Instance&, Instance&, const InteractProfile*) override {}
  void ResetWeaponState(WeaponComponent&) override {}
  uint8_t NoPickUpByte(const InteractProfile&) override { return 0; }
};

ServiceSlot<InteractExitServices>& InteractExitServicesSlot();
/// The services in force; never null.
inline InteractExitServices& GetInteractExitServices() { return InteractExitServicesSlot().Get(); }

}  // namespace zyn
