/*
 * Keeps the items of one inventory slot as instance handles and carries slot-wide operations
 * through to each item's member component or weapon. Handles are resolved anew at each use, so a
 * position can yield null while itemCount still includes it, and the loops have to allow for that.
 * The item at position 0 stands for the whole slot: it decides whether player weapon notices are
 * sent. Adding either replaces the content or appends to it, and keeps countedItems in step for
 * allowed items. That count, with useMode and usePosition, determines which position is admitted
 * and what is published to the holder.
 */
#include "game/components/inventory/InventorySlotItems.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "game/components/inventory/HeldItemDeactivation.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryItems.h"
#include "game/components/inventory/ItemDefinitionData.h"
#include "game/components/inventory/ItemWeaponAccess.h"
#include "game/components/neighbours/InventoryNotices.h"
#include "game/components/neighbours/NetworkNeighbour.h"

namespace zyn {

namespace slot_items {

// The holder variable a dual-use weapon reads to know which item fires.
constexpr const char* kFireControlVariable = "dual_weapon_fire_control";

// The owner of a player inventory whose slot is represented by a weapon; null otherwise.
Instance* PlayerWithWeaponSlot(const InventoryComponent& inventory, const InventorySlotItems& slot) {
  // Only the first item is asked for a weapon; a weapon at a later position does not make this a
  // weapon slot.
  const Instance* first = slot.Representative();
  if (first == nullptr || !IsPlayerInstance(inventory.owner) || !GetItemWeaponAccess().HasWeapon(*first)) return nullptr;
  return inventory.owner;
}

// True when the member's holder has every trait its definition requires of it.
bool HolderMeetsItemTraits(const InventoryMemberComponent& member) {
  const ItemDefinition* definition = member.definition;
  return definition == nullptr ||
         HolderHasTraits(member.GetHolderInstance(), definition->stowTraits.Get(), definition->stowTraitCount);
}

// Calls act(weapons, item) for every live item of the list that has a weapon.
template <class Act>
void ForEachWeapon(const InventorySlotItems& slot, Act act) {
  ItemWeaponAccess& weapons = GetItemWeaponAccess();
  for (uint32_t i = 0; i < slot.itemCount; ++i) {
    Instance* item = slot.ItemInstance(i);
    if (item != nullptr && weapons.HasWeapon(*item)) act(weapons, *item);
  }
}

}  // namespace slot_items

using slot_items::HolderMeetsItemTraits;
using slot_items::PlayerWithWeaponSlot;

Instance* InventorySlotItems::ItemInstance(uint32_t i) const {
  // Both bounds are tested, so an itemCount beyond the capacity can't lead to a read past the
  // array.
  return i < itemCount && i < kSlotItemCapacity ? GetInstance(items[i]) : nullptr;
}

Instance* InventorySlotItems::Representative() const { return ItemInstance(0); }

// An allowed item replaces the slot's content unless single is set; in every other case the item
// is appended. Items that are not allowed take a position but don't raise countedItems, so it can
// be lower than itemCount.
void InventorySlotItems::AddItem(InventoryComponent& inventory, Instance& item, bool single) {
  InventoryMemberComponent* member = FindInventoryMemberComponent(&item);
  const ItemDefinition* definition = member != nullptr ? member->definition : nullptr;
  slotType = ObjectTypeOf(item);
  const bool allowed = definition != nullptr && MemberAllowed(item, *definition);
  if (allowed && !single) {
    // RemoveItem has no branch for this mode, so the former items lose their holder and bonuses
    // but are neither sent the detach message nor killed. ReleaseAll leaves countedItems alone,
    // which is why it is set to 1 below.
    ReleaseAll(inventory, kReleaseTakeOut, slotType);
    items[0] = item.handle;
    itemCount = 1;
    countedItems = 1;
    SetHolderVariable(inventory.owner, definition->countVariable, 1.0f);
  } else {
    // A full slot or a duplicate returns before the capacity bonuses at the end, so an item can't
    // add its bonuses twice by being added again.
    if (itemCount >= kSlotItemCapacity) return;
    for (uint32_t i = 0; i < itemCount; ++i) {
      if (items[i] == item.handle) return;
    }
    items[itemCount++] = item.handle;
    if (allowed) {
      ++countedItems;
      SetHolderVariable(inventory.owner, definition->countVariable, static_cast<float>(countedItems));
      if (InventoryMemberComponent* first = FindInventoryMemberComponent(Representative())) first->multiSlot = 1;
    }
  }
  if (definition != nullptr) inventory.AddCapacityBonuses(definition->capacityBonuses.Get(), definition->capacityBonusCount);
}

void InventorySlotItems::RemoveItem(InventoryComponent& inventory, Instance& item, uint32_t mode) {
  // This takes back the bonuses that AddItem gave. The slot's array and counts are left to the
  // caller; ReleaseAll empties them.
  if (InventoryMemberComponent* member = FindInventoryMemberComponent(&item)) {
    if (member->definition != nullptr)
      inventory.RemoveCapacityBonuses(member->definition->capacityBonuses.Get(), member->definition->capacityBonusCount);
    member->SetHolder(nullptr, false);
  }
  Instance* player = IsPlayerInstance(inventory.owner) ? inventory.owner : nullptr;
  const Instance* active = inventory.GetSlotInstance(inventory.currentSlotKey);
  // ReleaseAll empties the item's entry before calling here, so the item may no longer be found
  // through the current slot. A null active item therefore counts as cleared too.
  if (player != nullptr && (active == nullptr || active == &item)) GetInventoryNotices().ActiveItemCleared(*player);
  if (mode == kReleaseDetach) {
    Instance::SendMessage(&item, kMsgDetachFromHolder, nullptr);
  } else if (mode == kReleaseKill && !PendingRemoval(item)) {
    if (InstanceDrawable* drawable = InstanceDrawable::Of(&item)) drawable->Hide();
    KillInstance(item);
  }
}

void InventorySlotItems::ReleaseAll(InventoryComponent& inventory, uint32_t mode, uint32_t /*key*/) {
  // Keep-resident takes no use of the object here: the slot leaves the map right after this,
  // so nothing would give that use back and the object would never unload. Nothing sets the
  // flag yet; its setter has to own the use it keeps.
  const uint32_t count = itemCount < kSlotItemCapacity ? itemCount : kSlotItemCapacity;
  for (uint32_t i = 0; i < count; ++i) {
    Instance* item = GetInstance(items[i]);
    // The entry is emptied before RemoveItem runs, so nothing called from there can reach the item
    // through this slot.
    items[i] = {};
    if (item != nullptr) RemoveItem(inventory, *item, mode);
  }
  itemCount = 0;
  if (inventory.owner != nullptr && GetNetworkNeighbour().InSession())
    GetInventoryNotices().SlotCountChanged(*inventory.owner);
}

void InventorySlotItems::StowAll(InventoryComponent& inventory, bool resetRecord, bool play) {
  for (uint32_t i = 0; i < itemCount; ++i) {
    Instance* item = ItemInstance(i);
    InventoryMemberComponent* member = FindInventoryMemberComponent(item);
    if (member == nullptr) continue;
    // The reset is done even if the holder then lacks the traits; such an item ends in kNone
    // without being stowed.
    if (resetRecord) member->SetState(MemberState::kNone, nullptr, false);
    if (HolderMeetsItemTraits(*member)) member->Stow(&inventory, play);
  }
  if (Instance* player = PlayerWithWeaponSlot(inventory, *this)) GetInventoryNotices().PlayerWeaponStowed(*player);
}

void InventorySlotItems::EquipAll(InventoryComponent& inventory, Instance* source, uint32_t value, bool holsterPath) {
  for (uint32_t i = 0; i < itemCount; ++i) {
    if (Instance* item = ItemInstance(i)) ApplyMemberState(*item, &inventory, source, value, holsterPath, false);
  }
  // Sent once after all items, and for an empty slot as well, as long as there is an owner.
  if (inventory.owner != nullptr) GetHeldItemDeactivation().ItemsDeactivated(*inventory.owner);
  if (Instance* player = PlayerWithWeaponSlot(inventory, *this)) {
    // PlayerWithWeaponSlot returns non-null only if the first item exists and has a weapon, which
    // is what allows the dereference here.
    GetItemWeaponAccess().ClearBurst(*Representative());
    GetInventoryNotices().PlayerWeaponDrawn(*player);
  }
}

void InventorySlotItems::ApplyToItems(InventoryComponent& inventory, Instance* source, uint32_t value,
                                      bool holsterPath, bool skipStowed) {
  // Gathered in a pass of its own, because ApplyMemberState in the second loop may change the
  // states this looks for.
  bool anyStowed = false;
  for (uint32_t i = 0; i < itemCount; ++i) {
    const InventoryMemberComponent* member = FindInventoryMemberComponent(ItemInstance(i));
    anyStowed = anyStowed || (member != nullptr && member->state == MemberState::kStowed);
  }
  // The item spared is the one of the selected slot, not of the current slot.
  Instance* active = inventory.GetSlotInstance(inventory.selectedSlotKey);
  for (uint32_t i = 0; i < itemCount; ++i) {
    Instance* item = ItemInstance(i);
    InventoryMemberComponent* member = FindInventoryMemberComponent(item);
    if (member == nullptr) continue;
    const bool kept = (skipStowed && member->state == MemberState::kStowed) || item == active;
    if (!kept) {
      ApplyMemberState(*item, &inventory, source, value, holsterPath, true);
      continue;
    }
    // An item kept for being stowed makes anyStowed true, so only the selected item gets past this
    // line. If it is unstowed beside a stowed one, it stays as it is; with none stowed, it is
    // stowed again.
    if (anyStowed) continue;
    // No item of the list is stowed: the kept one goes back to its stowed place.
    member->SetState(MemberState::kNone, nullptr, false);
    if (HolderMeetsItemTraits(*member)) member->Stow(&inventory, true);
  }
}

bool InventorySlotItems::Activate(InventoryComponent& inventory, const void* listener, bool skipStowed, bool forced) {
  const void* defaultListener = inventory.inventoryData != nullptr ? inventory.inventoryData->defaultListener.Get()
                                                                   : nullptr;
  // The default listener only applies member states and returns true. A forced call with another
  // listener applies the states and then passes the listener to the members as well.
  if (listener == defaultListener || forced) {
    Instance* first = Representative();
    const bool holsterPath = first == nullptr || inventory.IsActiveSideItem(first);
    ApplyToItems(inventory, nullptr, 0, holsterPath, skipStowed);
    if (listener == defaultListener) return true;
  }
  bool asked = false;
  for (uint32_t i = 0; i < itemCount; ++i) {
    if (InventoryMemberComponent* member = FindInventoryMemberComponent(ItemInstance(i))) {
      member->OnAnimEvent(&inventory, listener);
      asked = true;
    }
  }
  // True means that at least one member was asked, not that any of them reacted.
  return asked;
}

void InventorySlotItems::ApplyPendingActions() {
  for (uint32_t i = 0; i < itemCount; ++i) {
    if (InventoryMemberComponent* member = FindInventoryMemberComponent(ItemInstance(i))) member->ApplyPendingAction();
  }
}

bool InventorySlotItems::AdmitsPosition(uint32_t position) const {
  switch (useMode) {
    // usePosition may run past the count: with usePosition 5 and 2 counted items, 5 % 2 admits
    // position 1 only.
    case kUseInTurn:
      // With nothing counted there is no position to take modulo: nothing is admitted.
      return countedItems > 0 && position == usePosition % static_cast<uint32_t>(countedItems);
    case kUseNone:
      return false;
    case kUseFirst:
      return position == 0;
    case kUseSecond:
      return position == 1;
    default:
      return true;
  }
}

// The cases mirror AdmitsPosition, so a new use mode has to be added to both. The default case
// publishes 0, the same value as the first position in turn, although every position is admitted
// there.
float InventorySlotItems::PublishedPosition() const {
  switch (useMode) {
    case kUseInTurn:
      return countedItems > 0 ? static_cast<float>(usePosition % static_cast<uint32_t>(countedItems)) : 0.0f;
    case kUseNone:
      return kPublishedNone;
    case kUseFirst:
      return kPublishedFirst;
    case kUseSecond:
      return kPublishedSecond;
    default:
      return 0.0f;
  }
}

void InventorySlotItems::PublishPosition(Instance* holder) const {
  SetHolderVariable(holder, slot_items::kFireControlVariable, PublishedPosition());
}

bool InventorySlotItems::AnyWeaponTakesAmmo(uint32_t ammoKey) const {
  ItemWeaponAccess& weapons = GetItemWeaponAccess();
  for (uint32_t i = 0; i < itemCount; ++i) {
    Instance* item = ItemInstance(i);
    const InventoryMemberComponent* member = FindInventoryMemberComponent(item);
    // A suspended item, or one whose holder lacks the required traits, doesn't count even if its
    // weapon would accept the ammo.
    if (member == nullptr || ObjectSuspended(*item) || !HolderMeetsItemTraits(*member)) continue;
    if (weapons.HasWeapon(*item) && weapons.AcceptsAmmo(*item, ammoKey)) return true;
  }
  return false;
}

void InventorySlotItems::ResetHandLoadouts() const {
  slot_items::ForEachWeapon(*this, [](ItemWeaponAccess& weapons, Instance& item) { weapons.ResetHandLoadouts(item); });
}

void InventorySlotItems::SendHolsterMessage(bool holster, bool linkedOnly) const {
  // Items without a weapon get no message, so a slot holding none is passed over silently.
  slot_items::ForEachWeapon(*this, [holster, linkedOnly](ItemWeaponAccess& weapons, Instance& item) {
    weapons.SendHolsterMessage(item, holster, linkedOnly);
  });
}

}  // namespace zyn
