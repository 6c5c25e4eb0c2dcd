#pragma once
// What the inventory and its carried items tell and ask of the code above them: the HUD (an
// item arrived, an ammunition panel or the slot count changed), the player (its profile saw an
// item, its active item went, its weapon was stowed or drawn, the use request of an item, the
// state property that hides held items, the carried health bag), the effects (an item's take and drop effects) and the
// time scale (the held items that keep normal speed while world time is scaled). The least
// form tells no one, prepares nothing, hides nothing and keeps no held items.
//
//   if (!zyn::GetNetworkNeighbour().InSession()) zyn::GetInventoryNotices().ItemAdded(*owner, kind);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct WeaponShotParams;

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
  /// The player fills the use request for an item of its equipped slot (an item, or the
  /// ammunition loaded in it); false when the player makes no request now.
  virtual bool PrepareUseRequest(Instance& player, Instance& item, WeaponShotParams& request) = 0;
  /// True when the player's state sets the property that hides held items (property 442).
  virtual bool HidesHeldItems(Instance& player) = 0;
  /// Plays an effect record of an item's definition on the item (taken or dropped).
  virtual void PlayItemEffect(Instance& item, const void* effect) = 0;
  /// True when the instance keeps its normal speed while world time is scaled.
  virtual bool KeepsNormalSpeed(const Instance& instance) = 0;
  /// Adds the item to (true) or takes it out of (false) the instances that keep normal speed.
  virtual void SetKeepsNormalSpeed(Instance& item, bool keep) = 0;
  /// The item becomes the owner's carried health bag and is used with the argument; the use's
  /// answer (0: nothing used).
  virtual uint32_t UseCarriedHealthBag(Instance& owner, Instance& item, uint32_t argument) = 0;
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
  bool PrepareUseRequest(Instance&, Instance&, WeaponShotParams&) override { return false; }
  bool HidesHeldItems(Instance&) override { return false; }
  void PlayItemEffect(Instance&, const void*) override {}
  bool KeepsNormalSpeed(const Instance&) override { return false; }
  void SetKeepsNormalSpeed(Instance&, bool) override {}
  uint32_t UseCarriedHealthBag(Instance&, Instance&, uint32_t) override { return 0; }
};

ServiceSlot<InventoryNotices>& InventoryNoticesSlot();
inline InventoryNotices& GetInventoryNotices() { return InventoryNoticesSlot().Get(); }

}  // namespace zyn
