#pragma once
// What the inventory tells the HUD and the player code above it: an item arrived, the
// ammunition panel of a kind needs a refresh, the slot count changed, the player's profile
// saw an item, the player's active item went, the player's weapon was stowed or drawn. The
// least form tells no one.
//
//   if (!zyn::GetNetworkNeighbour().InSession()) zyn::GetInventoryNotices().ItemAdded(*owner, kind);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class InventoryNotices {
 public:
  virtual ~InventoryNotices() = default;
  /// An item of the kind joined the owner's inventory (the HUD's item notice).
  virtual void ItemAdded(Instance& owner, int32_t kind) = 0;
  /// The owner's ammunition panel of the kind is shown anew.
  virtual void AmmoDisplayChanged(Instance& owner, int32_t kind) = 0;
  /// The owner's slot count changed (networked games).
  virtual void SlotCountChanged(Instance& owner) = 0;
  /// The player's profile records an item it was offered (its kind and object id).
  virtual void ProfileItemSeen(Instance& player, int32_t kind, uint32_t objectId) = 0;
  /// The player's active item is cleared.
  virtual void ActiveItemCleared(Instance& player) = 0;
  /// The player's weapon went to its stowed place: its weapon-ready bit clears and its
  /// held-item test runs again.
  virtual void PlayerWeaponStowed(Instance& player) = 0;
  /// The player's weapon came to hand from a slot: its aim words and the aiming flags clear and
  /// its aim target is found again.
  virtual void PlayerWeaponDrawn(Instance& player) = 0;
};

class LeastInventoryNotices final : public InventoryNotices {
 public:
  void ItemAdded(Instance&, int32_t) override {}
  void AmmoDisplayChanged(Instance&, int32_t) override {}
  void SlotCountChanged(Instance&) override {}
  void ProfileItemSeen(Instance&, int32_t, uint32_t) override {}
  void ActiveItemCleared(Instance&) override {}
  void PlayerWeaponStowed(Instance&) override {}
  void PlayerWeaponDrawn(Instance&) override {}
};

ServiceSlot<InventoryNotices>& InventoryNoticesSlot();
inline InventoryNotices& GetInventoryNotices() { return InventoryNoticesSlot().Get(); }

}  // namespace zyn
