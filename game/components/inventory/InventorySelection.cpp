// Slot selection and equipping: the selected slot key (announced to the owner, whose state
// control draws or puts away items), the current slot key (equipping switches the items of the
// old and new slots through their member states), cycling through usable weapons and item
// kinds in map order, and the activation listeners.
#include <initializer_list>

#include "engine/instance/Instance.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/InventoryItems.h"
#include "game/components/inventory/ItemDefinitionData.h"
#include "game/components/neighbours/InventoryGameServices.h"
#include "game/components/neighbours/NetInventoryNeighbour.h"
#include "game/components/neighbours/NetworkNeighbour.h"

namespace zyn {

namespace slot_selection {

// Quick-select slots a respawn looks for, in order.
constexpr uint32_t kRespawnQuickSlots[] = {5, 1, 3};
// The item kind whose equip takes the holster path only after an earlier selection.
constexpr int32_t kHolsterPathKind = 3;
// Any kind or quick-select value.
constexpr int32_t kAny = -1;

// The slot keys in map order.
Array<uint32_t> KeysInMapOrder(const InventoryComponent::SlotMap& slots) {
  // The keys are copied into an array so that the cycling methods can step by position and wrap
  // with a modulo, which the map's iteration does not offer.
  Array<uint32_t> keys;
  for (const auto& node : slots) keys.PushBack(node.key);
  return keys;
}

// The position of a key among the keys; -1 when absent.
int32_t PositionOf(const Array<uint32_t>& keys, uint32_t key) {
  for (uint32_t i = 0; i < keys.Count(); ++i) {
    if (keys[i] == key) return static_cast<int32_t>(i);
  }
  return -1;
}

// True when the item's definition lists no required trait or its holder has them all.
bool MeetsRequiredTraits(const Instance* item) {
  // An item without a member component or definition fails here, whereas HolderMeetsItemTraits in
  // the slot's own code lets a missing definition pass. So a key refused by this test can still
  // belong to a slot whose StowAll would act on its items.
  const InventoryMemberComponent* member = FindInventoryMemberComponent(item);
  if (member == nullptr || member->definition == nullptr) return false;
  const ItemDefinition& definition = *member->definition;
  // With no trait listed the item passes even when it has no holder; with at least one, a missing
  // holder is a failure.
  if (definition.stowTraitCount == 0) return true;
  const Instance* holder = member->GetHolderInstance();
  return holder != nullptr && HolderHasTraits(holder, definition.stowTraits.Get(), definition.stowTraitCount);
}

// The quick-select slot of an item; 0 without definition.
uint32_t QuickSelectSlotOf(const Instance* item) {
  const ItemDefinition* definition = ItemDefinitionOf(item);
  // The 0 for a missing definition matches none of the respawn values 5, 1 and 3, so such an item
  // is not chosen on respawn.
  return definition != nullptr ? definition->kindMatchValue : 0;
}

// True when the owner's object data marks a player object: a selection applied at once
// switches its slots.
bool PlayerObjectOwner(const Instance* owner) {
  return owner != nullptr && owner->objectData != nullptr &&
         (owner->objectData->flagWord & ObjectData::kPlayerObject) != 0;
}

// Whether an item is of the kind, or of the definition type (its definition's item id).
bool IsOfKind(const Instance* item, int32_t kind) { return ItemKindOf(item) == kind; }
bool IsOfDefinitionType(const Instance* item, int32_t type) {
  const ItemDefinition* definition = ItemDefinitionOf(item);
  return definition != nullptr && definition->itemId == type;
}

// The first slot, in map order from the one after `from` (the first when `from` is -1),
// wrapping, of at most the map's count, whose representative matches; -1 when none.
template <class Match>
int32_t NextMatching(const InventoryComponent& inventory, const Array<uint32_t>& keys, int32_t from, Match match) {
  // With 3 keys, from = -1 visits 0, 1, 2 and from = 2 also visits 0, 1, 2, so the starting slot
  // comes last and can match itself. An empty key list skips the loop, which also keeps the modulo
  // from dividing by zero.
  const uint32_t count = keys.Count();
  for (uint32_t step = 1; step <= count; ++step) {
    const uint32_t at = static_cast<uint32_t>(from + static_cast<int32_t>(step)) % count;
    if (match(inventory.GetSlotInstance(keys[at]))) return static_cast<int32_t>(at);
  }
  return -1;
}

}  // namespace slot_selection

// ---- Selecting ----------------------------------------------------------------------------------

bool InventoryComponent::ChangeSelectionSilently(uint32_t key) {
  // Choosing the same key again must leave previousSelectedSlotKey alone. Otherwise both keys
  // would become equal and the slot to switch away from would be lost.
  if (key == selectedSlotKey) return false;
  previousSelectedSlotKey = selectedSlotKey;
  selectedSlotKey = key;
  return true;
}

// On a networked inventory only the master gets past the first line, so elsewhere neither key
// changes and the owner hears nothing. A netHandle of 0 skips that test.
void InventoryComponent::AnnounceSelection(uint32_t key) {
  if (netHandle != 0 && !GetNetInventoryNeighbour().IsMaster(netHandle)) return;
  // The change is made inside this condition, before the message goes out, so the owner's handler
  // already reads the new selectedSlotKey.
  const uint32_t message = ChangeSelectionSilently(key) ? kMsgSlotSelectionChanged : kMsgSlotReselected;
  Instance::SendMessage(owner, message, nullptr);
}

// The result is true on every path, including when a non-master leaves the selection as it was, so
// callers can't use it to learn whether anything changed. The key isn't looked up here either;
// SelectSlot does that first.
bool InventoryComponent::SelectSlotKey(uint32_t key, bool applyNow) {
  if (!applyNow) {
    AnnounceSelection(key);
    return true;
  }
  if (netHandle != 0 && !GetNetInventoryNeighbour().IsMaster(netHandle)) return true;
  ChangeSelectionSilently(key);
  // Selecting the same key again still switches, using the older previous key: with previous 4 and
  // selected 7, another call for 7 runs the switch from 4 to 7 once more.
  if (slot_selection::PlayerObjectOwner(owner)) SwitchSlots(previousSelectedSlotKey, selectedSlotKey, false, true, true);
  return true;
}

void InventoryComponent::SelectSlot(uint32_t key, bool applyNow) {
  if (FindSlot(key) != nullptr) SelectSlotKey(key, applyNow);
}

bool InventoryComponent::SelectSlotOfKind(int32_t kind, bool applyNow) {
  // The object id of the item found serves as the slot key. True means that an item of the kind
  // exists, not that SelectSlot found a slot under that id.
  const Instance* item = FindItemInstanceOfType(kind);
  if (item == nullptr) return false;
  SelectSlot(ObjectIdOf(*item), applyNow);
  return true;
}

void InventoryComponent::ActivateAndSelectSlot(uint32_t key) {
  // The usability test comes first, so an unusable item neither changes its member state nor
  // becomes the selection.
  if (!IsInstanceUsable(GetSlotInstance(key))) return;
  ActivateSlot(key);
  AnnounceSelection(key);
}

// The outer loop runs over the quick-select values, so their order outranks the map order: a slot
// with value 5 at the end of the map wins over one with value 1 at its start. Among slots of equal
// value the first in the map wins.
bool InventoryComponent::SelectRespawnWeapon() {
  const Instance* chosen = nullptr;
  for (const uint32_t quickSlot : slot_selection::kRespawnQuickSlots) {
    for (const auto& node : slots) {
      const Instance* item = node.value.Representative();
      if (item != nullptr && slot_selection::QuickSelectSlotOf(item) == quickSlot) {
        chosen = item;
        break;
      }
    }
    // The break above leaves only the walk over the slots; this one keeps a later value from
    // replacing the choice.
    if (chosen != nullptr) break;
  }
  if (chosen == nullptr) return false;
  // A non-master skips the selection and the switch but still refreshes the weapon display below
  // and reports true.
  if (netHandle == 0 || GetNetInventoryNeighbour().IsMaster(netHandle)) {
    ChangeSelectionSilently(ObjectIdOf(*chosen));
    if (IsPlayerInstance(owner)) SwitchSlots(previousSelectedSlotKey, selectedSlotKey, false, true, true);
  }
  if (owner != nullptr) GetInventoryGameServices().RefreshCurrentWeapon(*owner);
  return true;
}

bool InventoryComponent::SelectNextUsableWeapon(const uint32_t* requiredName) {
  const Array<uint32_t> keys = slot_selection::KeysInMapOrder(slots);
  if (keys.IsEmpty()) return false;
  const int32_t selected = slot_selection::PositionOf(keys, selectedSlotKey);
  // With the last of 4 keys selected, start is 4 and the modulo below brings it back to 0. An
  // absent selection starts at 0, so cycling forward works with nothing selected.
  const uint32_t start = selected < 0 ? 0 : static_cast<uint32_t>(selected) + 1;
  // From the slot after the selected one to the end, then once more from the first: the
  // selected slot itself is the last one tested.
  for (uint32_t step = 0; step < (keys.Count() - start) + keys.Count(); ++step) {
    const uint32_t at = (start + step) % keys.Count();
    if (IsWeaponItemUsable(GetSlotInstance(keys[at]), requiredName)) {
      AnnounceSelection(keys[at]);
      return true;
    }
  }
  return false;
}

bool InventoryComponent::SelectPreviousUsableWeapon(const uint32_t* requiredName) {
  const Array<uint32_t> keys = slot_selection::KeysInMapOrder(slots);
  const int32_t selected = slot_selection::PositionOf(keys, selectedSlotKey);
  // Going backwards needs a selected slot to step from, so an absent selection fails here instead
  // of starting at an end. The empty test also has to precede the modulo by count.
  if (keys.IsEmpty() || selectedSlotKey == 0 || selected < 0) return false;
  const auto count = static_cast<int32_t>(keys.Count());
  // Adding count before the modulo keeps the position from going negative: with 3 keys and
  // position 0 selected, at runs 2, 1 and stops at 0. The selected slot is never tested, so a
  // single key gives false.
  for (int32_t at = (selected + count - 1) % count; at != selected; at = (at + count - 1) % count) {
    if (IsWeaponItemUsable(GetSlotInstance(keys[static_cast<uint32_t>(at)]), requiredName)) {
      AnnounceSelection(keys[static_cast<uint32_t>(at)]);
      return true;
    }
  }
  return false;
}

// The test function is a plain pointer with one value, so that the item kind and the definition
// type share the same walk. A non-zero selectionLock refuses the change before anything is looked
// up.
bool InventoryComponent::SelectNextWhere(int32_t value, bool (*matches)(const Instance* item, int32_t value)) {
  if (selectionLock != 0 || slots.Count() == 0) return false;
  const Array<uint32_t> keys = slot_selection::KeysInMapOrder(slots);
  // With nothing selected and any value accepted, the first slot is taken without a look at its
  // item, so the corpse test below does not apply to it.
  if (selectedSlotKey == 0 && value == slot_selection::kAny) {
    AnnounceSelection(keys[0]);
    return true;
  }
  const int32_t from = slot_selection::PositionOf(keys, selectedSlotKey);
  // With kAny every slot matches, one without an instance included, so the walk simply moves to
  // the next key.
  const int32_t at = slot_selection::NextMatching(*this, keys, from, [value, matches](const Instance* item) {
    return value == slot_selection::kAny || matches(item, value);
  });
  if (at < 0) return false;
  const Instance* matched = GetSlotInstance(keys[static_cast<uint32_t>(at)]);
  // A corpse ends the attempt instead of being stepped over: the selection stays as it was, even
  // if a later slot would match.
  if (matched != nullptr && (matched->flags & Instance::kCorpse) != 0) return false;
  AnnounceSelection(keys[static_cast<uint32_t>(at)]);
  return true;
}

bool InventoryComponent::SelectNextOfKind(int32_t kind) { return SelectNextWhere(kind, &slot_selection::IsOfKind); }

bool InventoryComponent::SelectNextOfDefinitionType(int32_t type) {
  return SelectNextWhere(type, &slot_selection::IsOfDefinitionType);
}

bool InventoryComponent::SelectNextOfQuickSlot(int32_t value) {
  if (slots.Count() == 0) return false;
  const Array<uint32_t> keys = slot_selection::KeysInMapOrder(slots);
  if (selectedSlotKey == 0 && value == slot_selection::kAny) {
    AnnounceSelection(keys[0]);
    return true;
  }
  const int32_t from = slot_selection::PositionOf(keys, selectedSlotKey);
  // A slot without a representative matches only through kAny. A value of 0 also finds items that
  // have no definition, since QuickSelectSlotOf gives 0 for them.
  const int32_t at = slot_selection::NextMatching(*this, keys, from, [value](const Instance* item) {
    return value == slot_selection::kAny ||
           (item != nullptr && slot_selection::QuickSelectSlotOf(item) == static_cast<uint32_t>(value));
  });
  if (at < 0) return false;
  AnnounceSelection(keys[static_cast<uint32_t>(at)]);
  return true;
}

// ---- Equipping ----------------------------------------------------------------------------------

void InventoryComponent::SetCurrentSlot(uint32_t key) {
  // Key 0 clears the current slot unconditionally. Each refusal below leaves the former current
  // key in place rather than clearing it.
  if (key == 0) {
    currentSlotKey = 0;
    return;
  }
  const Instance* item = GetSlotInstance(key);
  if (item == nullptr) return;
  // The trait test applies only to items with a member component; an instance without one becomes
  // current untested.
  if (FindInventoryMemberComponent(item) != nullptr && !slot_selection::MeetsRequiredTraits(item)) return;
  currentSlotKey = key;
}

void InventoryComponent::ReleaseCurrentSlot() {
  if (currentSlotKey == 0) return;
  // The released key is kept as the previous one because EquipSlotKey tries that first as the slot
  // to switch from, and StowCurrent falls back on it once nothing is current.
  previousSelectedSlotKey = currentSlotKey;
  currentSlotKey = 0;
}

bool InventoryComponent::EquipSlotKey(uint32_t key, bool targetFlag, bool holsterPath) {
  // The traits are tested before any key or item state changes, so a refused equip leaves
  // everything as it was.
  if (!slot_selection::MeetsRequiredTraits(GetSlotInstance(key))) return false;
  // The source slot must be worked out before SetCurrentSlot, which may overwrite currentSlotKey
  // with the target. The first non-zero key wins: with previous 0, current 0, stored 12 and
  // selected 9, the switch starts from 12.
  uint32_t from = previousSelectedSlotKey;
  for (const uint32_t fallback : {currentSlotKey, storedSelectionKey, selectedSlotKey}) {
    if (from == 0) from = fallback;
  }
  SetCurrentSlot(key);
  SwitchSlots(from, key, true, targetFlag, holsterPath);
  return true;
}

void InventoryComponent::SwitchToSlot(uint32_t key, bool targetFlag, bool holsterPath) {
  if (netHandle == 0) {
    EquipSlotKey(key, targetFlag, holsterPath);
    return;
  }
  if (!FindNetInventory()) return;
  // A networked inventory takes the holster path whatever the caller asked for; only the offline
  // branch above honours holsterPath.
  EquipSlotKey(key, targetFlag, true);
  GetNetInventoryNeighbour().SwitchToSlot(netHandle, key);
}

void InventoryComponent::RequestEquipItemOfType(int32_t itemType) {
  if (netHandle != 0 && !GetNetInventoryNeighbour().IsMaster(netHandle)) return;
  if (itemType == slot_selection::kAny) {
    SwitchToSlot(0, true, true);
    return;
  }
  const Instance* item = FindItemInstanceOfType(itemType);
  if (item == nullptr) return;
  // Kind 3 with no previous key gives false, kind 3 with previous key 8 gives true, and every
  // other kind gives true. SwitchToSlot uses the result only when the inventory is not networked.
  const bool holsterPath = !(itemType == slot_selection::kHolsterPathKind && previousSelectedSlotKey == 0);
  SwitchToSlot(ObjectIdOf(*item), true, holsterPath);
}

// The old slot and its linked slot are handled before the target and its linked slot. Where one
// slot appears on both sides, as when the old slot links to the target, the state applied for the
// target therefore comes last and stands.
void InventoryComponent::SwitchSlots(uint32_t fromKey, uint32_t toKey, bool stowTarget, bool targetFlag,
                                     bool holsterPath) {
  InventorySlotItems* to = FindSlot(toKey);
  const Instance* toItem = to != nullptr ? to->Representative() : nullptr;
  // Without an item in the target slot the whole switch is dropped, so the old slot's items keep
  // their state too.
  if (toItem == nullptr) return;
  // Linked slots are looked up before any state changes: a member may leave its slot.
  const ItemDefinition* fromDefinition = ItemDefinitionOf(GetSlotInstance(fromKey));
  const ItemDefinition* toDefinition = ItemDefinitionOf(toItem);
  const auto linkedSlot = [this](const ItemDefinition* definition) -> InventorySlotItems* {
    if (definition == nullptr || definition->linkedSlotKey == kNoLinkedSlot) return nullptr;
    return FindSlot(static_cast<uint32_t>(definition->linkedSlotKey));
  };
  if (InventorySlotItems* from = FindSlot(fromKey)) from->EquipAll(*this, nullptr, 0, holsterPath);
  if (InventorySlotItems* fromLinked = linkedSlot(fromDefinition)) fromLinked->EquipAll(*this, nullptr, 0, holsterPath);
  if (stowTarget) {
    to->StowAll(*this, false, targetFlag);
  } else {
    to->EquipAll(*this, nullptr, 0, false);
  }
  // The target's linked slot goes through EquipAll without the holster path in both cases, even
  // when the target itself was handled by StowAll.
  if (InventorySlotItems* toLinked = linkedSlot(toDefinition)) toLinked->EquipAll(*this, nullptr, 0, false);
}

void InventoryComponent::SwitchToActive(bool stowTarget) {
  // AnnounceSelection only records the key pair and sends a message; this carries out the switch
  // for the pair last recorded. The caller picks how the target is handled, where SelectSlotKey
  // passes false.
  SwitchSlots(previousSelectedSlotKey, selectedSlotKey, stowTarget, true, true);
}

void InventoryComponent::EquipSlot(uint32_t key) {
  if (key == 0) return;
  if (InventorySlotItems* slot = FindSlot(key)) slot->EquipAll(*this, nullptr, 0, IsActiveSideItem(GetSlotInstance(key)));
}

void InventoryComponent::UseSlotOfType(int32_t kind) {
  InventorySlotItems* slot = FindSlotOfItemType(kind);
  if (slot == nullptr) return;
  slot->EquipAll(*this, nullptr, 0, IsActiveSideItem(slot->Representative()));
}

void InventoryComponent::ActivateSlot(uint32_t key) {
  if (key == 0) return;
  if (InventorySlotItems* slot = FindSlot(key)) slot->StowAll(*this, false, true);
}

void InventoryComponent::StowCurrent(bool tellMenu) {
  // ReleaseCurrentSlot moves the current key into the previous one, so a slot released just before
  // can still be stowed here.
  const uint32_t key = currentSlotKey != 0 ? currentSlotKey : previousSelectedSlotKey;
  InventorySlotItems* slot = key != 0 ? FindSlot(key) : nullptr;
  if (slot == nullptr) return;
  slot->StowAll(*this, false, true);
  if (tellMenu && owner != nullptr) GetInventoryGameServices().RefreshCurrentWeapon(*owner);
}

// ---- Activation listeners -------------------------------------------------------------------------

bool InventoryComponent::ActivateSlots(const void* listener, bool remember, bool skipStowed, bool forced) {
  for (auto& node : slots) node.value.Activate(*this, listener, skipStowed, forced);
  // The comparison needs the old currentListener, so the assignment must stay below it; otherwise
  // the two would be equal and no activation would be notified.
  if (GetNetworkNeighbour().InSession() && listener != currentListener && owner != nullptr)
    GetInventoryGameServices().NotifyActivation(*owner);
  currentListener = listener;
  if (remember) rememberedListener = listener;
  return true;
}

void InventoryComponent::RefreshActivation() {
  const void* defaultListener = inventoryData != nullptr ? inventoryData->defaultListener.Get() : nullptr;
  if (defaultListener == nullptr) return;
  // The listener to return to is saved only when the default is not yet active. Saving it on a
  // repeated call would overwrite it with the default, and ResetActivation would have nothing else
  // to go back to.
  if (defaultListener != currentListener) {
    previousListener = currentListener;
    CommitItemStates();
  }
  ActivateSlots(defaultListener, false, false, false);
}

void InventoryComponent::ResetActivation() {
  const void* defaultListener = inventoryData != nullptr ? inventoryData->defaultListener.Get() : nullptr;
  if (defaultListener != nullptr) ActivateSlots(defaultListener, false, false, false);
  // With default D and previous P, the slots are activated for D and then for P, so
  // currentListener ends as P and D becomes the previous one. The pending actions are applied only
  // after both passes.
  ActivateSlots(previousListener, false, false, false);
  previousListener = defaultListener;
  ApplyAllPendingActions();
}

// ---- Holster notices and HUD -----------------------------------------------------------------------

void InventoryComponent::SendHolsterToAllSlots(bool holster, bool refreshHud, bool linkedOnly) {
  InventoryGameServices& hud = GetInventoryGameServices();
  const bool offline = !GetNetworkNeighbour().InSession();
  for (auto& node : slots) {
    node.value.SendHolsterMessage(holster, linkedOnly);
    // The ammo display is refreshed slot by slot, by the kind of the slot's first item, and only
    // outside a network session.
    if (offline && owner != nullptr) hud.RefreshAmmoDisplay(*owner, ItemKindOf(node.value.Representative()));
  }
  if (refreshHud && owner != nullptr) {
    hud.RefreshWeaponInfo(*owner);
    hud.RefreshCurrentWeapon(*owner);
  }
}

void InventoryComponent::RefreshActiveSlot(bool holster, bool refreshHud, bool linkedOnly) {
  // The fallback here is the selected key, unlike StowCurrent, which falls back on the previous
  // one.
  const uint32_t key = currentSlotKey != 0 ? currentSlotKey : selectedSlotKey;
  const InventorySlotItems* slot = key != 0 ? FindSlot(key) : nullptr;
  if (slot == nullptr) return;
  slot->SendHolsterMessage(holster, linkedOnly);
  if (!refreshHud || owner == nullptr) return;
  InventoryGameServices& hud = GetInventoryGameServices();
  hud.RefreshWeaponInfo(*owner);
  hud.RefreshCurrentWeapon(*owner);
  // In a session the display is refreshed from the slot's first item itself, outside one from its
  // kind.
  if (!GetNetworkNeighbour().InSession()) {
    hud.RefreshAmmoDisplay(*owner, ItemKindOf(slot->Representative()));
  } else {
    hud.RefreshSlotWeaponDisplay(*owner, slot->Representative());
  }
}

}  // namespace zyn
