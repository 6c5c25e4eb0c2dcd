// The read side of the inventory: queries over slots, items and slot references, and the
// walks over every slot in map order (bucket by bucket, each chain from its head).
#include "engine/core/hash/NameHash.h"
#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/PortableComponent.h"
#include "engine/instance/drawing/DrawableRender.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/InventoryItems.h"
#include "game/components/inventory/ItemDefinitionData.h"
#include "game/components/inventory/ItemWeaponAccess.h"
#include "game/components/neighbours/InventoryNotices.h"

namespace zyn {

namespace inventory_queries {

// Accepts null, so the queries below can pass a slot lookup's result straight in.
bool IsWeapon(const Instance* item) { return item != nullptr && GetItemWeaponAccess().HasWeapon(*item); }

// Calls visit(item) for every live item, slots in map order, items in slot order, until it
// answers true; returns that item.
template <class Visit>
Instance* FirstItem(const InventoryComponent::SlotMap& slots, Visit visit) {
  for (const auto& node : slots) {
    for (uint32_t i = 0; i < node.value.itemCount; ++i) {
      Instance* item = node.value.ItemInstance(i);
      // A visitor that answers false for each item turns the search into a walk over all of them;
      // the bulk walks at the end of the file use it that way.
      if (item != nullptr && visit(*item)) return item;
    }
  }
  return nullptr;
}

// The position of a key in a slot set's ammunition keys, or -1.
int32_t KeyPosition(const InventorySlotSet& set, uint32_t ammoKey) {
  for (uint32_t i = 0; i < set.ammoKeyCount; ++i) {
    if (set.ammoKeys[i] == ammoKey) return static_cast<int32_t>(i);
  }
  return -1;
}

// The slot item under a key when it is a weapon whose definition's flag byte is set.
Instance* FlaggedWeapon(Instance* item) {
  // Checks the definition's flag byte before asking the weapon access; an item without a
  // definition gives null.
  const ItemDefinition* definition = ItemDefinitionOf(item);
  return definition != nullptr && definition->flagByte != 0 && IsWeapon(item) ? item : nullptr;
}

// True when the definition's name list holds the name.
bool ListsName(const ItemDefinition& definition, uint32_t name) {
  for (uint32_t i = 0; i < definition.nameCount; ++i) {
    if (definition.names[i] == name) return true;
  }
  return false;
}

// The object kind of an instance: the family of its object's tagged record (0 without one).
uint32_t ObjectKindOf(const Instance* instance) {
  if (instance == nullptr || instance->objectData == nullptr) return 0;
  return FamilyOfRecord(instance->objectData->familyRecord);
}

// True when the item's definition marks it as not kept in snapshots.
bool NotKept(const Instance& item) {
  // An item without a definition counts as kept.
  const ItemDefinition* definition = ItemDefinitionOf(&item);
  return definition != nullptr && (definition->saveFlags & kItemNotKept) != 0;
}

// The holder of the carried object's portable, or null.
Instance* PortableHolder(const Instance* carried) {
  const PortableComponent* portable = FindPortableComponent(carried);
  return portable != nullptr && portable->holder.IsSet() ? GetInstance(portable->holder) : nullptr;
}

}  // namespace inventory_queries

using inventory_queries::FirstItem;
using inventory_queries::IsWeapon;
using inventory_queries::NotKept;

// The definition is reached through the item's member component, so an instance without that
// component has no definition, kind, id or name for these queries.
const ItemDefinition* ItemDefinitionOf(const Instance* item) {
  const InventoryMemberComponent* member = FindInventoryMemberComponent(item);
  return member != nullptr ? member->definition : nullptr;
}

// The value -1 stands for no definition. A search for type -1 can therefore match an item that has
// none, which is why some callers rule it out themselves.
int32_t ItemKindOf(const Instance* item) {
  const ItemDefinition* definition = ItemDefinitionOf(item);
  return definition != nullptr ? definition->itemKind : -1;
}

int32_t InventoryComponent::GetSlotItemType(uint32_t slotKey) const { return ItemKindOf(GetSlotInstance(slotKey)); }

// Mind the two keys: "current" in these query names reads selectedSlotKey, while "equipped" reads
// currentSlotKey.
int32_t InventoryComponent::GetCurrentSlotItemType() const { return GetSlotItemType(selectedSlotKey); }

// Null both for an empty slot and for a slot whose item is not a weapon; callers that need to tell
// these apart must ask GetSlotInstance.
Instance* InventoryComponent::GetEquippedWeapon() const {
  Instance* item = GetSlotInstance(currentSlotKey);
  return IsWeapon(item) ? item : nullptr;
}

// The weapon of the selected slot, which may be the same instance as the equipped one when both
// keys are equal.
Instance* InventoryComponent::GetSecondaryWeapon() const {
  Instance* item = GetSlotInstance(selectedSlotKey);
  return IsWeapon(item) ? item : nullptr;
}

int32_t InventoryComponent::GetEquippedWeaponItemType() const {
  const Instance* weapon = GetEquippedWeapon();
  return weapon != nullptr ? ItemKindOf(weapon) : -1;
}

// Looks at every item of the selected slot, where GetCurrentSlotItemType judges by the slot's one
// instance, so the two can differ for a slot with mixed types.
bool InventoryComponent::CurrentSlotHoldsItemType(int32_t itemType) const {
  const InventorySlotItems* slot = FindSlot(selectedSlotKey);
  if (slot == nullptr) return false;
  for (uint32_t i = 0; i < slot->itemCount; ++i) {
    const Instance* item = slot->ItemInstance(i);
    if (item != nullptr && ItemKindOf(item) == itemType) return true;
  }
  return false;
}

// Considers each item in a slot, unlike FindSlotOfItemType, which goes by the slot's
// representative alone.
Instance* InventoryComponent::FindItemInstanceOfType(int32_t itemType) const {
  return FirstItem(slots, [itemType](const Instance& item) { return ItemKindOf(&item) == itemType; });
}

// The position counts slots in map order, including those passed over without a representative: a
// match in the third slot gives 2. It is written only on success, so a caller must test the result
// before using it.
InventorySlotItems* InventoryComponent::FindSlotOfItemType(int32_t itemType, uint32_t* position) const {
  uint32_t at = 0;
  for (auto& node : slots) {
    const Instance* first = node.value.Representative();
    if (first != nullptr && ItemKindOf(first) == itemType) {
      if (position != nullptr) *position = at;
      return &node.value;
    }
    ++at;
  }
  return nullptr;
}

// Only representatives are compared. When two slots carry the same id, the first in map order is
// returned.
Instance* InventoryComponent::FindItemById(int32_t itemId) const {
  for (const auto& node : slots) {
    Instance* first = node.value.Representative();
    const ItemDefinition* definition = ItemDefinitionOf(first);
    if (definition != nullptr && definition->itemId == itemId) return first;
  }
  return nullptr;
}

// The slot number is compared with kindMatchValue of each representative's definition, the same
// field ItemKindMatches uses.
Instance* InventoryComponent::FindItemOfQuickSlot(uint32_t slot) const {
  for (const auto& node : slots) {
    Instance* first = node.value.Representative();
    const ItemDefinition* definition = ItemDefinitionOf(first);
    if (definition != nullptr && definition->kindMatchValue == slot) return first;
  }
  return nullptr;
}

// Falls back to kNoItemName both when no item has the id and when its definition has no name text,
// so the result can be used without a null test.
const char* InventoryComponent::GetItemNameById(int32_t itemId) const {
  const ItemDefinition* definition = ItemDefinitionOf(FindItemById(itemId));
  return definition != nullptr && definition->name.Get() != nullptr ? definition->name.Get() : kNoItemName;
}

uint8_t InventoryComponent::GetSlotOfTypeFlag(int32_t itemType) const {
  const InventorySlotItems* slot = FindSlotOfItemType(itemType);
  const ItemDefinition* definition = slot != nullptr ? ItemDefinitionOf(slot->Representative()) : nullptr;
  return definition != nullptr ? definition->flagByte : 0;
}

// An index outside the table, negative ones included, reads the fallback entry; null is returned
// only when the item has no definition.
const int32_t* InventoryComponent::GetItemDefinitionValue(const Instance* item, int32_t index) {
  const ItemDefinition* definition = ItemDefinitionOf(item);
  if (definition == nullptr) return nullptr;
  const bool inside = index >= 0 && static_cast<uint32_t>(index) < kItemValueEntries;
  return &definition->values[inside ? index : kItemValueFallbackEntry];
}

// The animation value travels in the bone field of a reattach message, with the inventory's owner
// as holder; the item's own handler does the rest.
void InventoryComponent::PlayItemAnimation(Instance* item, bool equip) const {
  const ItemDefinition* definition = ItemDefinitionOf(item);
  if (definition == nullptr) return;
  HolderAttachData command;
  command.bone = equip ? definition->equipAnimation : definition->unequipAnimation;
  command.holder = owner;
  Instance::SendMessage(item, kMsgReattach, &command);
}

Instance* InventoryComponent::GetCurrentFlaggedItem() const {
  return inventory_queries::FlaggedWeapon(GetSlotInstance(selectedSlotKey));
}

Instance* InventoryComponent::GetEquippedFlaggedItem() const {
  return inventory_queries::FlaggedWeapon(GetSlotInstance(currentSlotKey));
}

// Ready means the state kStowed, which the script side calls held. Only the first item of the type
// in map order decides, even if a later one is in that state.
bool InventoryComponent::IsItemOfTypeReady(int32_t itemType) const {
  const InventoryMemberComponent* member = FindInventoryMemberComponent(FindItemInstanceOfType(itemType));
  return member != nullptr && member->state == MemberState::kStowed;
}

// Searches the slot set of the selected item's type first and the default set second. The result
// is a position inside whichever set held the key, so it does not say which set that was: the
// second key of either set gives 1.
int32_t InventoryComponent::GetCurrentAmmoKeyIndex(uint32_t ammoKey) const {
  using inventory_queries::KeyPosition;
  if (inventoryData == nullptr) return kAmmoKeyIndexNotFound;
  const int32_t type = GetCurrentSlotItemType();
  for (uint32_t i = 0; i < inventoryData->slotSetCount; ++i) {
    const InventorySlotSet& set = inventoryData->slotSets[i];
    if (static_cast<int32_t>(set.key) != type) continue;
    const int32_t position = KeyPosition(set, ammoKey);
    if (position >= 0) return position;
    // Only the first set with a matching type is searched; when it lacks the key, the default set
    // gets its turn.
    break;
  }
  const int32_t fallback = inventoryData->defaultSlotSet;
  // A negative default set stands for none, and an index past the sets is treated the same way.
  if (fallback < 0 || static_cast<uint32_t>(fallback) >= inventoryData->slotSetCount) return kAmmoKeyIndexNotFound;
  const int32_t position = KeyPosition(inventoryData->slotSets[fallback], ammoKey);
  return position >= 0 ? position : kAmmoKeyIndexNotFound;
}

// No item gives 0, an item that is not a weapon gives -1, and a weapon gives its own answer.
int16_t InventoryComponent::GetFirstUsableLoadout(const Instance* weaponItem) const {
  if (weaponItem == nullptr) return 0;
  return IsWeapon(weaponItem) ? GetItemWeaponAccess().FirstUsableLoadout(*weaponItem) : -1;
}

bool InventoryComponent::WeaponUsesAmmoNumber(const Instance* weaponItem, uint16_t ammoNumber) const {
  return IsWeapon(weaponItem) && GetItemWeaponAccess().UsesAmmoNumber(*weaponItem, ammoNumber);
}

bool InventoryComponent::HasItemOfType(int32_t itemType) const { return FindItemInstanceOfType(itemType) != nullptr; }

bool InventoryComponent::HasWeaponItemOfType(int32_t itemType) const {
  // Type -1 is refused first, since ItemKindOf gives -1 to items without a definition and the
  // search could return one of those.
  return itemType != -1 && IsWeapon(FindItemInstanceOfType(itemType));
}

// Applies the held test of IsItemOfTypeReady to the equipped slot's item, which must also be a
// weapon.
bool InventoryComponent::IsEquippedWeaponState3() const {
  const Instance* item = GetSlotInstance(currentSlotKey);
  const InventoryMemberComponent* member = FindInventoryMemberComponent(item);
  return IsWeapon(item) && member != nullptr && member->state == MemberState::kStowed;
}

uint32_t InventoryComponent::GetCurrentAmmoKey() const {
  const Instance* weapon = GetSecondaryWeapon();
  // Without a weapon in the selected slot the answer is a fixed name hash rather than a failure
  // value, so callers cannot tell the missing weapon from the key.
  return weapon != nullptr ? GetItemWeaponAccess().AmmoKey(*weapon) : NameHash("Ammo", "").Value();
}

// Usable takes a holder, an object that is not suspended, the required name in the definition's
// list when one is asked for, and something to fire.
bool InventoryComponent::IsWeaponItemUsable(const Instance* item, const uint32_t* requiredName) const {
  const InventoryMemberComponent* member = FindInventoryMemberComponent(item);
  if (member == nullptr || member->GetHolderInstance() == nullptr || ObjectSuspended(*item)) return false;
  if (requiredName != nullptr &&
      (member->definition == nullptr || !inventory_queries::ListsName(*member->definition, *requiredName)))
    return false;
  if (!IsWeapon(item)) return false;
  ItemWeaponAccess& weapons = GetItemWeaponAccess();
  // Only a weapon fed from the inventory needs ammunition here, and a loaded round is enough: with
  // a count of 0 and one round loaded it is still usable.
  return !weapons.FedFromInventory(*item) || GetAmmoCount(weapons.AmmoKey(*item)) > 0 || weapons.HasLoadedRound(*item);
}

// An item that is not a weapon is usable when a slot is keyed by its object id; its holder and
// suspension are not looked at.
bool InventoryComponent::IsInstanceUsable(const Instance* item) const {
  if (item == nullptr) return false;
  if (IsWeapon(item)) return IsWeaponItemUsable(item, nullptr);
  return FindSlot(ObjectIdOf(*item)) != nullptr;
}

bool InventoryComponent::HasWeaponTakingAmmo(uint32_t ammoKey) const {
  for (const auto& node : slots) {
    if (node.value.AnyWeaponTakesAmmo(ammoKey)) return true;
  }
  return false;
}

bool InventoryComponent::HasLoadoutForItem(uint32_t value) const {
  return FirstItem(slots, [value](const Instance& item) {
           // Suspended weapons are passed over, so a loadout found only on one of them does not
           // count.
           return IsWeapon(&item) && !ObjectSuspended(item) && GetItemWeaponAccess().HasLoadoutUsing(item, value);
         }) != nullptr;
}

int32_t InventoryComponent::CurrentWeaponValue() const {
  const Instance* weapon = GetSecondaryWeapon();
  // A weapon without a definition gives 0, the same as no weapon.
  return weapon != nullptr && ItemKindOf(weapon) != -1 ? GetItemWeaponAccess().WeaponValue(*weapon) : 0;
}

bool InventoryComponent::CanWeaponReload(const Instance* item) {
  return IsWeapon(item) && GetItemWeaponAccess().CanReload(*item, *this);
}

void InventoryComponent::GetEquippedAmmoValues(int32_t& a, int32_t& b) const {
  // Both outputs are set before the lookup, so a caller without an equipped weapon reads 0 and 0.
  a = b = 0;
  if (const Instance* weapon = GetEquippedWeapon()) GetItemWeaponAccess().AmmoValues(*weapon, a, b);
}

// The selected item never qualifies, nor does one whose kind the selected weapon's definition
// links to; what remains is decided by the item's own holsterOnTake byte.
bool InventoryComponent::IsActiveSideItem(const Instance* item) const {
  if (item == nullptr || item == GetSlotInstance(selectedSlotKey)) return false;
  const ItemDefinition* definition = ItemDefinitionOf(item);
  if (definition == nullptr) return false;
  if (const ItemDefinition* secondary = ItemDefinitionOf(GetSecondaryWeapon())) {
    // Despite its name, linkedSlotKey is compared with an item kind here, not with a slot key.
    if (secondary->linkedSlotKey == definition->itemKind) return false;
  }
  return definition->holsterOnTake != 0;
}

const WeaponLoadout* InventoryComponent::GetEquippedLoadoutEntry() const {
  const Instance* weapon = GetEquippedWeapon();
  return weapon != nullptr ? GetItemWeaponAccess().SelectedLoadout(*weapon) : nullptr;
}

// Two passes: a usable weapon of the selected item's type is preferred, and only when there is
// none does the first usable weapon of any type win. Both passes apply the required name.
Instance* InventoryComponent::FindWeaponWithAmmo(const uint32_t* requiredName) const {
  const auto usable = [this, requiredName](const Instance& item) { return IsWeaponItemUsable(&item, requiredName); };
  const int32_t selectedType = GetCurrentSlotItemType();
  if (Instance* same = FirstItem(slots, [&](const Instance& item) { return ItemKindOf(&item) == selectedType && usable(item); }))
    return same;
  return FirstItem(slots, usable);
}

bool InventoryComponent::CanFireCurrent(bool preferSelected) {
  Instance* item = GetSlotInstance(currentSlotKey);
  // The selected weapon steps in when asked for or when the equipped slot has no instance. An
  // equipped item that is not a weapon is not replaced, so the answer is then false.
  if (preferSelected || item == nullptr) item = GetSecondaryWeapon();
  return IsWeapon(item) && GetItemWeaponAccess().CanReload(*item, *this) && IsWeaponItemUsable(item, nullptr);
}

// ---- Slot references ----------------------------------------------------------------------

Instance* InventoryComponent::GetCarriedObject(uint32_t index) const {
  // The index is checked before the array is read, so callers may pass one out of range and get
  // null.
  return index < kSlotReferenceKeys && slotReferences[index].IsSet() ? GetInstance(slotReferences[index]) : nullptr;
}

Instance* InventoryComponent::FindCarriedItemOfType(int32_t itemType, uint32_t* index) const {
  for (uint32_t i = 0; i < kSlotReferenceKeys; ++i) {
    Instance* carried = GetCarriedObject(i);
    // The member test keeps carried objects that are not inventory items from matching type -1.
    // The index is written only on a match.
    if (carried != nullptr && FindInventoryMemberComponent(carried) != nullptr && ItemKindOf(carried) == itemType) {
      if (index != nullptr) *index = i;
      return carried;
    }
  }
  return nullptr;
}

// An object without a family record has kind 0, so a search for kind 0 finds the first such
// carried object.
Instance* InventoryComponent::FindCarriedObjectOfKind(uint32_t objectKind, uint32_t* index) const {
  for (uint32_t i = 0; i < kSlotReferenceKeys; ++i) {
    Instance* carried = GetCarriedObject(i);
    if (carried != nullptr && inventory_queries::ObjectKindOf(carried) == objectKind) {
      if (index != nullptr) *index = i;
      return carried;
    }
  }
  return nullptr;
}

// The holder of carried object 0 decides first: a composite is returned itself, and any other
// holder leaves the slot's own item. Only when object 0 has no holder and allowSecond is set does
// object 1 count; its holder is returned whatever its kind, and null when it has none.
Instance* InventoryComponent::GetEquippedHolder(bool allowSecond) const {
  // A carried object held by a composite (object kind 2) stands for the equipped item.
  constexpr uint32_t kCompositeKind = 2;
  if (GetSlotItemType(currentSlotKey) == -1) return nullptr;
  Instance* holder = inventory_queries::PortableHolder(GetCarriedObject(0));
  if (holder != nullptr && inventory_queries::ObjectKindOf(holder) == kCompositeKind) return holder;
  if (holder != nullptr || !allowSecond) return GetSlotInstance(currentSlotKey);
  return inventory_queries::PortableHolder(GetCarriedObject(1));
}

uint32_t InventoryComponent::UseGearKind15(uint32_t argument) {
  constexpr int32_t kHealthBagKind = 15;
  const InventorySlotItems* slot = FindSlotOfItemType(kHealthBagKind);
  Instance* bag = slot != nullptr ? slot->Representative() : nullptr;
  // Returns 0 without a bag or an owner, otherwise what the notice service answers.
  return bag != nullptr && owner != nullptr ? GetInventoryNotices().UseCarriedHealthBag(*owner, *bag, argument) : 0;
}

// GetEquippedHolder may return the slot's own item, so this can be the equipped weapon as well as
// a weapon-bearing composite.
Instance* InventoryComponent::GetEquippedHolderWeapon(bool allowSecond) const {
  Instance* holder = GetEquippedHolder(allowSecond);
  return IsWeapon(holder) ? holder : nullptr;
}

// Only the first item with the value is compared by object kind; a later item with the same value
// cannot turn the answer to true.
bool InventoryComponent::ItemKindMatches(uint32_t value, uint32_t callerKind) const {
  const Instance* item = FirstItem(slots, [value](const Instance& candidate) {
    const ItemDefinition* definition = ItemDefinitionOf(&candidate);
    return definition != nullptr && definition->kindMatchValue == value;
  });
  return item != nullptr && inventory_queries::ObjectKindOf(item) == callerKind;
}

void InventoryComponent::ReleaseCarried(uint32_t index, InstanceHandle item) {
  // Cleared only while it still holds this item, so a late release does no harm: if index 1 has
  // passed from A to B, releasing A leaves B in place.
  if (index < kSlotReferenceKeys && slotReferences[index] == item) slotReferences[index] = {};
}

bool InventoryComponent::CanCarry(uint32_t index, InstanceHandle item) const {
  // A reference already holding this very item counts as free, so taking it again succeeds.
  return index < kSlotReferenceKeys && (!slotReferences[index].IsSet() || slotReferences[index] == item);
}

void InventoryComponent::ReleaseCarriedList(const uint32_t* indices, uint32_t count, InstanceHandle item) {
  // An index out of range, or one holding another item, is passed over by ReleaseCarried, so a
  // list may name more references than the item really has.
  for (uint32_t i = 0; i < count; ++i) ReleaseCarried(indices[i], item);
}

int32_t InventoryComponent::GetItemIndexInSlot(const InventorySlotItems* slot, const Instance* item) {
  if (slot == nullptr || item == nullptr) return -1;
  // Compares stored handles without resolving them, and is bounded by the array's capacity as well
  // as by the count.
  for (uint32_t i = 0; i < slot->itemCount && i < kSlotItemCapacity; ++i) {
    if (slot->items[i] == item->handle) return static_cast<int32_t>(i);
  }
  return -1;
}

bool InventoryComponent::IsSlotItemSelected(const InventorySlotItems& slot, uint32_t value) {
  return slot.AdmitsPosition(value);
}

void InventoryComponent::CollectItemObjectData(CollectedObjectData& out) const {
  FirstItem(slots, [&out](const Instance& item) {
    // Entries are appended after those already in the record, so a full record must be caught
    // before the write; the second test ends the walk as soon as the last place is taken.
    if (out.count >= kCollectedObjectDataCapacity) return true;
    out.entries[out.count++] = item.objectData;
    return out.count >= kCollectedObjectDataCapacity;
  });
}

// ---- Bulk walks -------------------------------------------------------------------------------

void InventoryComponent::SetSlotsShown(bool show) {
  for (auto& node : slots) {
    InventorySlotItems& slot = node.value;
    // Only hiding is skipped for a slot already marked hidden. Showing goes through every slot,
    // which also brings back items that were hidden one by one.
    if (!show && slot.shown == 0) continue;
    for (uint32_t i = 0; i < slot.itemCount; ++i) {
      InstanceDrawable* drawable = InstanceDrawable::Of(slot.ItemInstance(i));
      if (drawable == nullptr) continue;
      const bool hidden = (drawable->flags & InstanceDrawable::kHidden) != 0;
      // Show and Hide are called only where the drawable's hidden flag differs from the wish.
      if (show && hidden) drawable->Show();
      if (!show && !hidden) drawable->Hide();
    }
    // Set even when no item of the slot had a drawable, since it records the request for the slot.
    slot.shown = show ? 1 : 0;
  }
}

// Marked items are hidden and unmarked ones shown, with the slots' shown bytes left as they are.
// SetSlotsShown(true) still reveals marked items, because it checks each drawable's own flag.
void InventoryComponent::MarkItemSet(bool mark) {
  FirstItem(slots, [mark](const Instance& item) {
    InstanceDrawable* drawable = InstanceDrawable::Of(&item);
    if (drawable == nullptr) return false;
    if (mark)
      drawable->Hide();
    else
      drawable->Show();
    return false;
  });
}

void InventoryComponent::SetItemsRenderValue(float value) {
  FirstItem(slots, [value](const Instance& item) {
    const InstanceDrawable* drawable = InstanceDrawable::Of(&item);
    RenderModelInstance* model = drawable != nullptr ? drawable->GetRenderModel() : nullptr;
    // Items without a drawable or a render model are passed over, so the value does not reach a
    // model they gain later.
    if (model != nullptr) model->SetOverlayValue(value);
    return false;
  });
}

void InventoryComponent::SetWeaponsFlag20(bool on) {
  FirstItem(slots, [on](Instance& item) {
    if (IsWeapon(&item)) GetItemWeaponAccess().SetFlag20(item, on);
    return false;
  });
}

// Passes the same loadout number to every weapon, in whatever slot it sits; other items are
// skipped.
void InventoryComponent::SelectLoadoutOnAll(int32_t loadout, bool force) {
  FirstItem(slots, [loadout, force](Instance& item) {
    if (IsWeapon(&item)) GetItemWeaponAccess().SelectLoadout(item, loadout, force);
    return false;
  });
}

void InventoryComponent::CommitItemStates() {
  FirstItem(slots, [](const Instance& item) {
    // Takes the state as it stands at the call; later changes to state do not alter committedState
    // until the next commit.
    if (InventoryMemberComponent* member = FindInventoryMemberComponent(&item)) member->committedState = member->state;
    return false;
  });
}

// Fills the fixed-size record in map order and returns how many slots did not fit. Slots and
// ammunition have separate capacities and counts.
uint32_t InventoryComponent::WriteSnapshot(SavedInventoryRecord& record) const {
  uint32_t written = 0;
  uint32_t leftOut = 0;
  for (const auto& node : slots) {
    if (written == kSavedInventorySlots) {
      // The walk goes on past the capacity only to count the rest: three slots too many give a
      // result of 3.
      ++leftOut;
      continue;
    }
    const Instance* first = node.value.Representative();
    record.objectIds[written] = node.key;
    // The key is written for each slot that fits, but the loaded count is 0 for an item that is
    // not a weapon or is marked as not kept. IsWeapon comes first because NotKept takes a
    // reference and the representative may be null.
    record.weaponValues[written] = IsWeapon(first) && !NotKept(*first) ? GetItemWeaponAccess().LoadedCount(*first) : 0;
    ++written;
  }
  // Clears the unused tail, so a record filled before keeps no entries from its earlier contents.
  for (uint32_t i = written; i < kSavedInventorySlots; ++i) {
    record.objectIds[i] = 0;
    record.weaponValues[i] = 0;
  }
  if (leftOut != 0)
    Log("Inventory snapshot: %u slots past the %d the record holds were left out", leftOut, kSavedInventorySlots);
  record.slotCount = static_cast<int32_t>(written);
  record.selectedKey = selectedSlotKey;
  uint32_t pairs = 0;
  for (const auto& node : ammoCounts) {
    // Ammunition pairs past the capacity are cut off here; the returned number speaks of slots
    // only.
    if (pairs == kSavedInventoryAmmo) break;
    record.ammo[pairs++] = {node.key, node.value, 0};
  }
  for (uint32_t i = pairs; i < kSavedInventoryAmmo; ++i) record.ammo[i] = {};
  record.ammoCount = static_cast<int32_t>(pairs);
  record.activationListener = ListenerWord(currentListener);
  return leftOut;
}

}  // namespace zyn
