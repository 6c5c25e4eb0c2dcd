#pragma once
// What the player's interactions (the forced ones and the interaction exit) ask of the layers
// above her and of the parts of the gameplay components not built yet: her network player
// (present, busy, master copy here, an operation pending), the interaction request it sends,
// its replicated interaction index cleared and its busy flag released when an interaction
// ends, the object's network interaction component told that she left an entry, the
// interaction slot groups of an owner that a resumed interaction notifies, her network
// inventory, the registered interaction listeners, a weapon's return to its idle state and
// the interaction object's family callback. The least services are those of an offline game
// without slot groups, listeners or object families: no
// network player, no network inventory, nothing sent or told, and every entry lets its object
// be picked up.
//
//   zyn::PlayerNetObjectState net;
//   zyn::PlayerInteractionServices& services = zyn::GetPlayerInteractionServices();
//   if (services.NetObject(*hero, &net) && net.master && !net.pendingOperation)
//     services.ClearReplicatedInteraction(*hero);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class WeaponComponent;
struct InteractProfile;

/// The player's network player as her interactions read it.
struct PlayerNetObjectState {
  bool busy = false;              ///< an interaction runs through it
  bool master = false;            ///< this station holds its master copy
  bool pendingOperation = false;  ///< an operation on it waits for the network

  /// The master copy with nothing pending: what this station writes replicates.
  bool IdleMaster() const { return master && !pendingOperation; }
};

class PlayerInteractionServices {
 public:
  virtual ~PlayerInteractionServices() = default;
  /// The state of the player's network player; false (out untouched) without one.
  virtual bool NetObject(Instance& player, PlayerNetObjectState* out) = 0;
  /// Sends the interaction request {object, interaction id} through her network player.
  virtual void SendInteractionRequest(Instance& player, Instance& object, uint16_t id) = 0;
  /// Her network player's replicated interaction index = 0.
  virtual void ClearReplicatedInteraction(Instance& player) = 0;
  /// Clears her network player's busy flag.
  virtual void ReleaseNetObject(Instance& player) = 0;
  /// Tells the object's network interaction component that the player left entry `index`.
  virtual void TellEntryLeft(Instance& object, uint16_t index, Instance& player) = 0;
  /// Sends `notification` to slot `index` of the owner's slot group with the key; false when
  /// the owner has no such group or the index lies outside it.
  virtual bool NotifySlot(Instance& owner, int32_t key, int32_t index, int32_t notification) = 0;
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
  /// The interaction object and entry index her network player replicates; false (outs
  /// untouched) without a network player or an object.
  virtual bool ReplicatedInteraction(Instance& player, Instance** object, uint16_t* index) = 0;
  /// Calls the object's family callback with the entry's family word when the object has a
  /// family entry (the object families live above the player).
  virtual void NotifyObjectFamily(Instance& object, uint32_t familyWord) = 0;
};

class LeastPlayerInteractionServices final : public PlayerInteractionServices {
 public:
  bool NetObject(Instance&, PlayerNetObjectState*) override { return false; }
  void SendInteractionRequest(Instance&, Instance&, uint16_t) override {}
  void ClearReplicatedInteraction(Instance&) override {}
  void ReleaseNetObject(Instance&) override {}
  void TellEntryLeft(Instance&, uint16_t, Instance&) override {}
  bool NotifySlot(Instance&, int32_t, int32_t, int32_t) override { return false; }
  bool HasNetInventory(Instance&) override { return false; }
  void AddToNetInventory(Instance&, Instance&) override {}
  void NotifyInteractionListeners(Instance&, Instance&, const InteractProfile*) override {}
  void ResetWeaponState(WeaponComponent&) override {}
  uint8_t NoPickUpByte(const InteractProfile&) override { return 0; }
  bool ReplicatedInteraction(Instance&, Instance**, uint16_t*) override { return false; }
  void NotifyObjectFamily(Instance&, uint32_t) override {}
};

ServiceSlot<PlayerInteractionServices>& PlayerInteractionServicesSlot();
/// The services in force; never null.
inline PlayerInteractionServices& GetPlayerInteractionServices() { return PlayerInteractionServicesSlot().Get(); }

}  // namespace zyn
