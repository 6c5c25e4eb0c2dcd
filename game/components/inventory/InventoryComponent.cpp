/*
 * Keeps what a character carries: items grouped in slots by object id, ammunition counts and
 * capacities by key, and the current listener. Adding an item finds its member component, applies
 * the definition's rules about items of the same kind, puts it in its slot and tells the item who
 * holds it. In a network session a replicated inventory mirrors this one: the master writes
 * removals to it, and SyncFromNetInventory brings the local slots in line with its list. Init must
 * run before use, and Reset releases the items while the owner is still known.
 */
#include "game/components/inventory/InventoryComponent.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/PortableComponent.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryItems.h"
#include "game/components/inventory/ItemDefinitionData.h"
#include "game/components/inventory/ItemWeaponAccess.h"
#include "game/components/neighbours/InventoryNotices.h"
#include "game/components/neighbours/NetInventoryNeighbour.h"
#include "game/components/neighbours/NetworkNeighbour.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"

namespace zyn {

namespace inventory_component {

// The serial part of a replicated object's id; 0 means the creation failed.
constexpr uint32_t kNetSerialMask = 0x3FFFFF;
// Same-object and other-object modes: 0 keeps both items in one slot (same object only),
// 1 detaches the old items, 2 kills them.
constexpr uint32_t kKeepBoth = 0;
// Sections of a composite item taken besides its primary one.
constexpr uint32_t kMaxAdditionalSections = kSlotItemCapacity;

// The player's profile hears of items only offline.
bool OfflinePlayer(const Instance* owner) { return !GetNetworkNeighbour().InSession() && IsPlayerInstance(owner); }

// True when the replicated item stands for the slot's representative: the same instance,
// its parent, or its child.
bool SameReplicatedItem(const Instance& replicated, const Instance& representative) {
  // Parent and child are accepted because the two lists may name different levels of one object,
  // such as a whole and a section of it.
  return &replicated == &representative || &replicated == representative.parent ||
         replicated.parent == &representative;
}

}  // namespace inventory_component

InventoryComponent::InventoryComponent()
    : slots(kInventoryTableBuckets), ammoCounts(kInventoryTableBuckets), capacities(kInventoryTableBuckets) {}

// Reset goes first, because releasing the slots still uses the net handle to clear the replicated
// list. It also sets the owner to null, so mastership is asked of the handle here and not through
// ReplicatedMaster. Lookup is called directly, which signals no error if the object is already
// gone.
InventoryComponent::~InventoryComponent() {
  Reset();
  NetInventoryNeighbour& net = GetNetInventoryNeighbour();
  if (netHandle != 0 && net.Lookup(netHandle) == NetObjectLookup::kFound && net.IsMaster(netHandle))
    net.Delete(netHandle);
  netHandle = 0;
}

// Binds the inventory to its owner and data, starts the replicated object when the owner is owned
// here in a session, and sets up capacities. Null data leaves an empty inventory without bonuses
// or items.
void InventoryComponent::Init(Instance* newOwner, const InventoryData* data) {
  owner = newOwner;
  inventoryData = data;
  const void* listener = data != nullptr ? data->defaultListener.Get() : nullptr;
  currentListener = rememberedListener = previousListener = listener;
  netHandle = 0;
  NetworkNeighbour& network = GetNetworkNeighbour();
  if (network.InSession() && owner != nullptr && owner->netHandle != 0 && network.IsOwnedHere(*owner)) {
    if (network.IsHost()) {
      network.QueueInstanceCallback(*owner, *this);  // the host creates it later (CreateNetObject)
    } else {
      CreateNetObject();
    }
  }
  for (InstanceHandle& reference : slotReferences) reference = {};
  ammoCounts.Clear();
  capacities.Clear();
  pickupUiRequested = 0;
  if (data == nullptr) return;
  // Comes before the starting items, because ammunition added with AddAmmo is capped at the
  // capacity of that moment.
  AddCapacityBonuses(data->capacityGrants.entries.Get(), data->capacityGrants.count);
  // Offline only: in a session CreateNetObject gives a non-player its starting items. Players get
  // none from either place.
  if (!network.InSession() && owner != nullptr && !IsPlayerInstance(owner)) ApplyStartingItems(&data->startingItems);
}

void InventoryComponent::CreateNetObject() {
  if (owner == nullptr || !GetNetworkNeighbour().IsOwnedHere(*owner)) return;
  NetInventoryNeighbour& net = GetNetInventoryNeighbour();
  const uint32_t id = net.CreateNetInventory(owner->netHandle);
  // An id can be non-zero and still mean failure: 0x400000 has its low 22 bits clear, so it is
  // refused and the handle stays 0.
  if ((id & inventory_component::kNetSerialMask) == 0) {
    net.SignalErrorCode(kNetErrorEmptyId);
    netHandle = 0;
  } else {
    netHandle = id;
  }
  // Runs even when the creation failed, so the character still gets its items.
  if (!IsPlayerInstance(owner) && inventoryData != nullptr) ApplyStartingItems(&inventoryData->startingItems);
}

// Rebuilds the inventory from a save in an order that matters: capacities, items, selection,
// listener, then ammunition. Later steps read what the earlier ones restored.
bool InventoryComponent::LoadState(const SavedInventoryRecord& record) {
  const uint32_t ownerId = owner != nullptr ? ObjectIdOf(*owner) : 0;
  // Checked before anything changes, so a refused record leaves the inventory as it was.
  if (!CheckSavedInventory(record, ownerId)) return false;
  capacities.Clear();
  if (inventoryData != nullptr)
    AddCapacityBonuses(inventoryData->capacityGrants.entries.Get(), inventoryData->capacityGrants.count);
  slots.Clear();
  for (int32_t i = 0; i < record.slotCount; ++i) {
    if (record.objectIds[i] == 0) continue;
    ItemGrantRequest grant;
    grant.objectId = record.objectIds[i];
    // Marks the grant as a restore and carries the saved weapon value along with it.
    grant.restore = 1;
    grant.savedWeaponValue = record.weaponValues[i];
    Grant(grant);
  }
  // On a replicated inventory that is not the master, the saved selection is left out and the
  // current keys stay.
  if (netHandle == 0 || GetNetInventoryNeighbour().IsMaster(netHandle)) {
    previousSelectedSlotKey = selectedSlotKey;
    selectedSlotKey = record.selectedKey;
  }
  if (IsPlayerInstance(owner)) SwitchSlots(previousSelectedSlotKey, selectedSlotKey, false, true, true);
  // The listener is searched for among the held items, so they must have been granted by now. A
  // word of 0, or one that matches nothing, activates nothing.
  if (const void* listener = FindListenerByWord(record.activationListener)) ActivateSlots(listener, true, false, false);
  // Drops whatever the grants above added, so the saved counts replace it. SetAmmoCount then caps
  // each count at the capacities rebuilt earlier.
  ammoCounts.Clear();
  for (int32_t i = 0; i < record.ammoCount; ++i) SetAmmoCount(record.ammo[i].key, record.ammo[i].count, false);
  startState = kStartLoadedSave;
  return true;
}

// Turns a saved 32-bit word back into a listener pointer by comparing it with the words of the
// default listener and of the listeners in the held items' anim events. The default is tried
// first, then the first match in slot order.
const void* InventoryComponent::FindListenerByWord(uint32_t word) const {
  if (word == 0) return nullptr;
  const void* defaultListener = inventoryData != nullptr ? inventoryData->defaultListener.Get() : nullptr;
  if (ListenerWord(defaultListener) == word) return defaultListener;
  for (const auto& node : slots) {
    for (uint32_t i = 0; i < node.value.itemCount; ++i) {
      const ItemDefinition* definition = ItemDefinitionOf(node.value.ItemInstance(i));
      if (definition == nullptr) continue;
      for (uint32_t e = 0; e < definition->animEventCount; ++e) {
        const void* listener = definition->animEvents[e].listener.Get();
        if (listener != nullptr && ListenerWord(listener) == word) return listener;
      }
    }
  }
  return nullptr;
}

// The slots are released before the owner is cleared, because ReplicatedMaster needs the owner to
// decide whether the replicated list is emptied too. The net handle is left alone; the destructor
// still needs it to delete the object.
void InventoryComponent::Reset() {
  DropPendingInventoryGrants(*this);
  pickupNotices.Clear();
  ReleaseAllSlots();
  ammoCounts.Clear();
  capacities.Clear();
  owner = nullptr;
  inventoryData = nullptr;
  pickupUiRequested = 0;
  for (InstanceHandle& reference : slotReferences) reference = {};
}

// ---- Slots ------------------------------------------------------------------------------------

InventorySlotItems* InventoryComponent::FindSlot(uint32_t objectId) const { return slots.FindValue(objectId); }

Instance* InventoryComponent::GetSlotInstance(uint32_t slotKey) const {
  const InventorySlotItems* slot = FindSlot(slotKey);
  return slot != nullptr ? slot->Representative() : nullptr;
}

// True where this machine owns the owner of a replicated inventory; an inventory without a handle
// has no master in this sense.
bool InventoryComponent::ReplicatedMaster() const {
  return netHandle != 0 && owner != nullptr && GetNetworkNeighbour().IsOwnedHere(*owner);
}

// Signals an error code on a failed lookup, with different codes for an object of another class
// and a missing one. Callers therefore test the handle for 0 first where having none is normal.
bool InventoryComponent::FindNetInventory() const {
  NetInventoryNeighbour& net = GetNetInventoryNeighbour();
  switch (net.Lookup(netHandle)) {
    case NetObjectLookup::kFound:
      return true;
    case NetObjectLookup::kOtherClass:
      net.SignalErrorCode(kNetErrorWrongClass);
      return false;
    default:
      net.SignalErrorCode(kNetErrorMissing);
      return false;
  }
}

void InventoryComponent::RemoveFromNetInventory(const Instance* item) const {
  if (item != nullptr && ReplicatedMaster() && FindNetInventory()) GetNetInventoryNeighbour().RemoveItem(netHandle, *item);
}

// Returns the item, or a composite's section, whether or not it was taken; a caller cannot read
// success from the result. An item without a member component comes back untouched.
Instance* InventoryComponent::AddItem(Instance* item, bool notify) {
  if (item == nullptr) return nullptr;
  // If the flag is set but no composite is found, the item is handled below as a single one.
  if ((item->flags & Instance::kUberDriven) != 0) {
    if (UberObjectComposite* composite = UberObjectComposite::FromInstance(item)) return AddComposite(*composite, notify);
  }
  InventoryMemberComponent* member = FindInventoryMemberComponent(item);
  if (member == nullptr) return item;
  // The attach message goes out only after the item has its slot and holder. An item that was
  // refused is still reported to an offline player's profile as seen.
  if (AddMember(item, notify)) {
    HolderAttachData attach;
    attach.bone = member->definition != nullptr ? member->definition->reattachBone : 0;
    attach.holder = owner;
    Instance::SendMessage(item, kMsgAttachToHolder, &attach);
  } else if (inventory_component::OfflinePlayer(owner)) {
    GetInventoryNotices().ProfileItemSeen(*owner, ItemKindOf(item), ObjectIdOf(*item));
  }
  return item;
}

// Sorts the sections that have an item definition into one primary, which MemberAllowed accepts,
// and up to sixteen additional ones, which it does not. If several are accepted, the last becomes
// the primary. The primary is added first and the others follow it.
Instance* InventoryComponent::AddComposite(UberObjectComposite& composite, bool notify) {
  Instance* primary = nullptr;
  Instance* first = nullptr;
  Instance* additional[inventory_component::kMaxAdditionalSections] = {};
  uint32_t additionalCount = 0;
  for (const InstanceHandle& handle : composite.sections) {
    Instance* section = GetInstance(handle);
    const InventoryMemberComponent* member = FindInventoryMemberComponent(section);
    if (member == nullptr || member->definition == nullptr) continue;
    if (first == nullptr) first = section;
    if (inventory_component::OfflinePlayer(owner))
      GetInventoryNotices().ProfileItemSeen(*owner, member->definition->itemKind, ObjectIdOf(*section));
    if (!MemberAllowed(*section, *member->definition)) {
      if (additionalCount == inventory_component::kMaxAdditionalSections) break;  // a seventeenth ends the walk
      additional[additionalCount++] = section;
    } else {
      primary = section;
    }
  }
  // Without a primary nothing is added; the first section with a definition is returned, or null
  // if there was none.
  if (primary == nullptr) return first;
  HolderAttachData attach;
  attach.holder = owner;
  // Index 0 is the primary and index i the additional section i - 1. If the primary is refused the
  // walk ends, so additional sections are not held without it; a refused additional section is
  // just skipped.
  for (uint32_t i = 0; i <= additionalCount; ++i) {
    Instance* section = i == 0 ? primary : additional[i - 1];
    if (AddMember(section, notify)) {
      Instance::SendMessage(section, kMsgAttachToHolder, &attach);
    } else if (i == 0) {
      break;
    }
  }
  return primary;
}

// The common way into a slot for single items and sections. It refuses an item without a
// definition, one held by somebody else and one with a negative kind; an item this owner already
// holds may come in again.
bool InventoryComponent::AddMember(Instance* item, bool notify) {
  InventoryMemberComponent* member = FindInventoryMemberComponent(item);
  if (member == nullptr || member->definition == nullptr || owner == nullptr) return false;
  const Instance* holder = member->GetHolderInstance();
  if (holder != nullptr && holder != owner) return false;
  const ItemDefinition& definition = *member->definition;
  const int32_t kind = definition.itemKind;
  if (kind < 0) return false;
  ItemWeaponAccess& weapons = GetItemWeaponAccess();
  bool single = false;
  // Items that MemberAllowed turns down, such as a composite's additional sections, skip the rules
  // about held items of the same kind and go straight to their slot.
  if (MemberAllowed(*item, definition)) {
    uint32_t position = 0;
    if (InventorySlotItems* held = FindSlotOfItemType(kind, &position)) {
      Instance* representative = held->Representative();
      if (representative == item) {
        // Taken again: the modes are about another item of the kind, never this one.
      } else if (ObjectIdOf(*representative) == ObjectIdOf(*item)) {
        const uint32_t mode = definition.sameObjectMode;
        if (mode == inventory_component::kKeepBoth) single = true;
        // The old items of this object leave first; the new weapon then brings a full clip's worth
        // of ammunition with it.
        if (mode == kReleaseDetach || mode == kReleaseKill) {
          held->ReleaseAll(*this, mode, ObjectIdOf(*representative));
          if (weapons.HasWeapon(*item)) FillWeapon(*item, true);
        }
      } else if (definition.otherObjectMode == kReleaseDetach || definition.otherObjectMode == kReleaseKill) {
        // Another object of the same kind is replaced: its slots are removed from the table, not
        // just emptied.
        ReleaseSlotsOfKind(kind, definition.otherObjectMode);
      }
    }
  }
  // Looked up after the releases, since those can erase slots from the table.
  InventorySlotItems& slot = slots.FindOrInsert(ObjectIdOf(*item));
  slot.AddItem(*this, *item, single);
  member->SetHolder(owner, notify);
  member->SetSlotVariant(single);
  const void* defaultListener = inventoryData != nullptr ? inventoryData->defaultListener.Get() : nullptr;
  // A newcomer has missed the change to the current listener, so it is told now; with the default
  // listener there is nothing to catch up on.
  if (currentListener != defaultListener) member->OnAnimEvent(this, currentListener);
  const bool weapon = weapons.HasWeapon(*item);
  if (weapon) weapons.SetHolder(*item, owner);
  AttachItemProxyToHolder(*item, *owner, notify);
  // Follows SetHolder on the weapon and the member, so the weapon already knows its holder and the
  // member its state.
  if (member->state == MemberState::kStowed && weapon) weapons.ApplyLoadoutAnimSets(*item);
  Instance::SendMessage(item, kMsgAddedToInventory, nullptr);
  if (!GetNetworkNeighbour().InSession()) {
    InventoryNotices& notices = GetInventoryNotices();
    notices.ItemAdded(*owner, kind);
    notices.AmmoDisplayChanged(*owner, kind);
  }
  return true;
}

// Points one reference at a new item and returns the handle it replaces. An empty handle comes
// back for a key out of range, for an item that is already there, and when the reference was empty
// before.
InstanceHandle InventoryComponent::SetSlotItem(uint32_t referenceKey, InstanceHandle item) {
  if (referenceKey >= kSlotReferenceKeys || slotReferences[referenceKey] == item) return {};
  const InstanceHandle old = slotReferences[referenceKey];
  Instance* previous = GetInstance(old);
  if (InventoryMemberComponent* member = FindInventoryMemberComponent(previous)) {
    Instance* source = GetInstance(item);
    // The previous item is holstered if it is the active side item and equipped otherwise, with
    // the new item passed as the source. A previous item that is gone is simply replaced.
    if (IsActiveSideItem(previous)) {
      member->Holster(this, source, 0);
    } else {
      member->Equip(this, source, 0);
    }
  }
  // Written after the calls above, so during them the reference still names the previous item.
  slotReferences[referenceKey] = item;
  return old;
}

void InventoryComponent::SetSlotItems(const uint32_t* keys, uint32_t count, InstanceHandle item) {
  for (uint32_t i = 0; i < count; ++i) SetSlotItem(keys[i], item);
}

// The replicated list is emptied with one Clear after the local release, not item by item. The
// table itself is cleared last, because the loop still walks it.
void InventoryComponent::ReleaseAllSlots() {
  for (auto& node : slots) node.value.ReleaseAll(*this, kReleaseKill, node.key);
  if (ReplicatedMaster() && FindNetInventory()) GetNetInventoryNeighbour().Clear(netHandle);
  slots.Clear();
}

// Takes out the whole slot of the item's object id, so other items in the same slot leave with it.
// An item that DetachItem refuses stays in its slot.
void InventoryComponent::RemoveItem(Instance& item) {
  if (!DetachItem(item)) return;
  const uint32_t key = ObjectIdOf(item);
  if (InventorySlotItems* slot = FindSlot(key)) {
    slot->ReleaseAll(*this, kReleaseTakeOut, key);
    slots.Remove(key);
  }
}

void InventoryComponent::RemoveSlot(uint32_t key) {
  InventorySlotItems* slot = FindSlot(key);
  if (slot == nullptr) return;
  // Must come before the release, while the slot can still name its representative.
  RemoveFromNetInventory(slot->Representative());
  slot->ReleaseAll(*this, kReleaseKill, key);
  slots.Remove(key);
}

void InventoryComponent::RemoveSlotItems(uint32_t key) {
  InventorySlotItems* slot = FindSlot(key);
  if (slot == nullptr) return;
  // Fetched before the release empties the slot; unlike in RemoveSlot, the items are detached and
  // not killed, and the replicated entry goes last.
  Instance* representative = slot->Representative();
  slot->ReleaseAll(*this, kReleaseDetach, key);
  slots.Remove(key);
  RemoveFromNetInventory(representative);
}

// Erase returns the next position, so the iterator is advanced by hand only for slots that stay.
void InventoryComponent::ReleaseSlotsOfKind(int32_t kind, uint32_t mode) {
  for (auto it = slots.Begin(); it != slots.End();) {
    Instance* representative = it->value.Representative();
    if (representative == nullptr || ItemKindOf(representative) != kind) {
      ++it;
      continue;
    }
    RemoveFromNetInventory(representative);
    it->value.ReleaseAll(*this, mode, it->key);
    it = slots.Erase(it);
  }
}

void InventoryComponent::StowSlotOfKind(int32_t kind) {
  if (InventorySlotItems* slot = FindSlotOfItemType(kind)) slot->StowAll(*this, false, true);
}

// Mode 1 stows the item and mode 2 toggles it: a stowed item is equipped, otherwise it is stowed.
// Other modes equip it.
void InventoryComponent::ApplyKind8Mode(uint32_t mode) {
  constexpr int32_t kKind8 = 8;
  constexpr uint32_t kAlwaysStow = 1;
  constexpr uint32_t kStowUnlessStowed = 2;
  InventoryMemberComponent* member = FindInventoryMemberComponent(FindItemInstanceOfType(kKind8));
  if (member == nullptr) return;
  if (mode == kAlwaysStow || (mode == kStowUnlessStowed && member->state != MemberState::kStowed)) {
    member->Stow(this, true);
  } else {
    member->Equip(this, nullptr, 0);
  }
}

void InventoryComponent::ApplyAllPendingActions() {
  for (auto& node : slots) node.value.ApplyPendingActions();
}

void InventoryComponent::RefreshSlotLoadouts() {
  for (auto& node : slots) node.value.ResetHandLoadouts();
}

// The mode is stored first, so the position published for the owner goes out with the new value in
// place.
void InventoryComponent::SetSlotLoadoutValue(uint32_t key, uint32_t value) {
  InventorySlotItems* slot = FindSlot(key);
  if (slot == nullptr) return;
  slot->useMode = value;
  slot->PublishPosition(owner);
}

void InventoryComponent::RefreshWeaponModifiers() {
  ItemWeaponAccess& weapons = GetItemWeaponAccess();
  // Holder upgrades are applied before the loadout's anim sets, for each weapon alike.
  const auto refresh = [&weapons](Instance* item) {
    if (item == nullptr || !weapons.HasWeapon(*item)) return;
    weapons.ApplyHolderUpgrades(*item);
    weapons.ApplyLoadoutAnimSets(*item);
  };
  for (auto& node : slots) {
    for (uint32_t i = 0; i < node.value.itemCount; ++i) refresh(node.value.ItemInstance(i));
  }
  // The current slot's representative is refreshed once more at the end, so its anim sets are the
  // last ones applied. With no current slot the null instance is skipped.
  refresh(GetSlotInstance(currentSlotKey));
}

// Cuts the item's ties outside the slot table: the physics link to the holder and the replicated
// entry. The slot is left for the caller to release. The proxy leaves its root even when the
// answer is false.
bool InventoryComponent::DetachItem(Instance& item) {
  if (ProxyComponent* proxy = FindProxyComponent(&item)) proxy->LeaveRoot();  // off its holder's body
  const InventoryMemberComponent* member = FindInventoryMemberComponent(&item);
  if (member == nullptr || member->definition == nullptr) return false;
  if (!MemberAllowed(item, *member->definition)) return false;  // locked to its flagged object
  RemoveFromNetInventory(&item);
  return true;
}

// Brings the slots in line with the replicated list in two passes: slots that the list no longer
// names are released, then listed items not yet held are added. Removing first keeps an outdated
// item from meeting a new one of the same kind in AddMember.
bool InventoryComponent::SyncFromNetInventory() {
  using inventory_component::SameReplicatedItem;
  // The session test stands first, so that offline no lookup runs and no error code is signalled.
  if (!GetNetworkNeighbour().InSession() || !FindNetInventory()) return false;
  NetInventoryNeighbour& net = GetNetInventoryNeighbour();
  const uint32_t count = net.ItemCount(netHandle);
  const auto replicated = [&](const Instance& representative) {
    uint8_t notify = 0;
    for (uint32_t i = 0; i < count; ++i) {
      const Instance* item = net.Item(netHandle, i, notify);
      if (item != nullptr && SameReplicatedItem(*item, representative)) return true;
    }
    return false;
  };
  for (auto it = slots.Begin(); it != slots.End();) {
    Instance* representative = it->value.Representative();
    if (representative == nullptr || replicated(*representative)) {
      ++it;
      continue;
    }
    DetachItem(*representative);
    // A portable item lives on outside the inventory, so it is only detached; others are killed.
    const uint32_t mode = FindPortableComponent(representative) != nullptr ? kReleaseDetach : kReleaseKill;
    it->value.ReleaseAll(*this, mode, it->key);
    it = slots.Erase(it);
  }
  bool placed = true;
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t notify = 0;
    Instance* item = net.Item(netHandle, i, notify);
    if (item == nullptr) {
      // A listed item without an instance here makes the result false, but the rest are still
      // placed. True means that each entry had an instance, not that each one was accepted.
      placed = false;
      continue;
    }
    bool held = false;
    // Compared with the slots as they are now, so a second entry for an object added a moment ago
    // is not added twice.
    for (const auto& node : slots) {
      const Instance* representative = node.value.Representative();
      held = held || (representative != nullptr && SameReplicatedItem(*item, *representative));
    }
    if (!held) AddItem(item, notify != 0);
  }
  return placed;
}

// ---- Ammunition ---------------------------------------------------------------------------

uint16_t InventoryComponent::GetAmmoCount(uint32_t ammoKey) const {
  // A key that is not in the table counts as 0, and asking does not insert it.
  const uint16_t* count = ammoCounts.FindValue(ammoKey);
  return count != nullptr ? *count : 0;
}

uint16_t InventoryComponent::GetAmmoMax(uint32_t ammoKey) const {
  // No entry means the default capacity, not zero; ChangeCapacity relies on this when it removes
  // an entry.
  const uint16_t* maximum = capacities.FindValue(ammoKey);
  return maximum != nullptr ? *maximum : kDefaultAmmoCapacity;
}

void InventoryComponent::ClearAmmoCounts() {
  // Keeps the keys and zeroes their counts, so a later ResetAmmoCounts still finds them; clearing
  // the table would leave it nothing to reset. The weapons are not told.
  for (auto& node : ammoCounts) node.value = 0;
}

}  // namespace zyn
