/*
 * Moves a carried item between its holstered, equipped, stowed and animating states and keeps its
 * visibility, collision and activity in step with the state's record. Taking and dropping enter
 * through SetHolder; Equip, Holster, Stow and OnAnimEvent pick a record from the item definition
 * and go through SetState, which sends the events, applies the presence and plays the animation.
 * Ammunition and capabilities are looked up through the holder handle, so it has to be set before
 * a state is applied. UpdateInventoryMember applies the current record again, so a change in
 * ammunition shows without a change of state.
 */
#include "game/components/inventory/InventoryMemberComponent.h"

#include "engine/anim/graph/components/AnimatedComponent.h"
#include "engine/anim/graph/components/AnimatedComponentArray.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/GameInstanceUtilities.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/PortableComponent.h"
#include "game/components/GameplayComponentArrays.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryItems.h"
#include "game/components/inventory/ItemDefinitionData.h"
#include "game/components/inventory/ItemWeaponAccess.h"
#include "game/components/neighbours/InventoryNotices.h"
#include "game/components/neighbours/NetInventoryNeighbour.h"
#include "game/components/neighbours/NetworkNeighbour.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"
#include "game/physics/components/PhysicsJointComponent.h"
#include "game/physics/components/PhysicsJointComponentArray.h"

namespace zyn {

namespace member_states {

// Proxy mask bits: 0 while stowed, 1 while in the hand.
constexpr uint32_t kProxyStowedBit = 0;
constexpr uint32_t kProxyHeldBit = 1;
// The data of the detach message an equip sends: the item stays with its holder.
constexpr uintptr_t kDetachKeepHolder = 1;

// A record's event goes to the item and to the loaded projectile it shows.
void SendRecordEvent(uint32_t event, Instance* item) {
  EventManager* events = GetEventManager();
  // Event id 0 means the record has no event to send.
  if (event == 0 || item == nullptr || events == nullptr) return;
  events->SendWithoutPayload(event, item, 0);
  ItemWeaponAccess& weapons = GetItemWeaponAccess();
  if (!weapons.HasWeapon(*item)) return;
  if (Instance* projectile = weapons.LoadedProjectile(*item)) events->SendWithoutPayload(event, projectile, 0);
}

void SetProxyBit(Instance* item, uint32_t bit) {
  if (ProxyComponent* proxy = FindProxyComponent(item)) proxy->SetMaskBit(true, bit);
}

// The slot-key list a stow takes: an alternative list of a multi-slot member, else the default.
const SlotKeyList& StowKeys(const InventoryMemberComponent& member) {
  // The definition is read unchecked, so the caller must have one. For a multi-slot member with
  // alternateUnlessVariant 1, variant 0 differs from it and takes alternateKeys; variant 1 takes
  // secondAlternateKeys if alternateOnVariant is set, and otherwise falls through to the default
  // keys.
  const ItemDefinition& definition = *member.definition;
  if (member.multiSlot != 0) {
    if (member.slotVariant != 0 && definition.stowed.alternateOnVariant != 0) return definition.stowed.secondAlternateKeys;
    if (member.slotVariant != definition.stowed.alternateUnlessVariant) return definition.stowed.alternateKeys;
  }
  return definition.slotKeys;
}

// The item's animation graph takes its holder (or, with null, itself) as its source.
void SetAnimatedSource(const Instance& item, Instance* holder) {
  if (AnimatedComponent* animated = FindAnimatedComponent(item)) animated->UpdateSourceInstance(holder, 0);
}

// A held item keeps normal speed while world time is scaled when its holder does (a player
// object always does).
bool HolderKeepsNormalSpeed(const Instance& holder) {
  const bool playerObject =
      holder.objectData != nullptr && (holder.objectData->flagWord & ObjectData::kPlayerObject) != 0;
  return playerObject || GetInventoryNotices().KeepsNormalSpeed(holder);
}

}  // namespace member_states

using member_states::SendRecordEvent;
using member_states::SetProxyBit;

Instance* InventoryMemberComponent::GetHolderInstance() const { return holder.IsSet() ? GetInstance(holder) : nullptr; }

// Only three states have a fixed record. An animating member's record is one of the definition's
// animEvents, chosen in OnAnimEvent, so that state gives null here, as does kNone.
const MemberStateRecord* InventoryMemberComponent::RecordOf(MemberState which) const {
  if (definition == nullptr) return nullptr;
  switch (which) {
    case MemberState::kHolstered:
      return &definition->holstered;
    case MemberState::kEquipped:
      return &definition->equipped;
    case MemberState::kStowed:
      return &definition->stowed;
    default:
      return nullptr;
  }
}

void InventoryMemberComponent::PlayRecord(MemberState /*forState*/, const MemberStateRecord* record) {
  // Marked before the checks, so a record without an animation (a negative index) also counts as
  // played and later Equip, Holster or Stow calls do not try it again.
  recordPlayed = 1;
  if (record == nullptr || record->animation < 0 || owner == nullptr) return;
  presence.animation = record->animation;
  AnimPlayRequest request;
  request.instance = owner;
  request.animation = static_cast<uint32_t>(record->animation);
  Instance::PlayAnimRequest(request);
}

// Does not compare the new state with the old: entering the same state again sends the exit and
// enter events again, and callers that don't want this check first. With play false, recordPlayed
// stays 0, so a later request for the same state can still play the animation.
void InventoryMemberComponent::SetState(MemberState newState, const MemberStateRecord* record, bool play) {
  // The old record's exit event goes out before the presence changes, and the new record's enter
  // event after it, so the item already has its new presence when the enter event is sent.
  if (currentRecord != nullptr) SendRecordEvent(currentRecord->exitEvent, owner);
  UpdatePresence(record);
  state = newState;
  currentRecord = record;
  // The listener is kept only while animating; OnAnimEvent stores it just before it calls SetState
  // with that state.
  if (newState != MemberState::kAnimating) animationListener = nullptr;
  if (record != nullptr) SendRecordEvent(record->enterEvent, owner);
  recordPlayed = play ? 1 : 0;
  if (play) PlayRecord(newState, record);
}

// Works from the record passed in, not from currentRecord, because SetState calls it before
// switching records. A null record applies the defaults of MemberPresence.
void InventoryMemberComponent::UpdatePresence(const MemberStateRecord* record) {
  MemberPresence next;
  if (record != nullptr) {
    next.visible = record->visible != 0;
    next.collidable = record->collidable != 0;
    next.active = record->active != 0;
    next.animation = record->animation;
  }
  ItemWeaponAccess& weapons = GetItemWeaponAccess();
  const bool weapon = owner != nullptr && weapons.HasWeapon(*owner);
  // A holder without an inventory counts as having no ammunition. A record with visible 1 and
  // hideWithoutAmmo 1 hides an inventory-fed weapon at a count of 0 and shows it at 1; a weapon
  // not fed from the inventory stays visible at 0.
  if (next.visible && weapon && record != nullptr && record->hideWithoutAmmo != 0) {
    const InventoryComponent* inventory = InventoryOf(GetHolderInstance());
    const uint16_t held = inventory != nullptr ? inventory->GetAmmoCount(weapons.AmmoKey(*owner)) : 0;
    if (held == 0 && weapons.FedFromInventory(*owner)) next.visible = false;
  }
  if (next.visible && weapon && record != nullptr && record->hideOnProperty != 0) {
    Instance* holderInstance = GetHolderInstance();
    if (IsPlayerInstance(holderInstance) && GetInventoryNotices().HidesHeldItems(*holderInstance)) next.visible = false;
  }
  // An item going away is not given the record's presence here; UpdateInventoryMember sets a
  // presence of its own for it.
  if (owner != nullptr && !PendingRemoval(*owner)) {
    ApplyPresence(*owner, {next.visible, next.collidable, next.active}, -1);
    presence = next;
  }
  // Must come after the item's own presence is applied, so that it affects the projectile alone:
  // with visible 0 and showLoadedProjectile 1 the weapon is hidden while its loaded projectile is
  // seen.
  if (record != nullptr && record->showLoadedProjectile != 0) next.visible = true;
  if (weapon) {
    if (Instance* projectile = weapons.LoadedProjectile(*owner))
      ApplyPresence(*projectile, {next.visible, next.collidable, next.active}, -1);
  }
  ApplyCapabilities(next.active);
}

// capabilitiesApplied remembers what was last done, so repeated presence updates do not insert or
// remove twice. It changes only once the list has been worked through: if the holder or its
// capabilities component is not there yet, the next presence update tries again.
void InventoryMemberComponent::ApplyCapabilities(bool on) {
  const uint8_t wanted = on ? 1 : 0;
  if (capabilitiesApplied == wanted || definition == nullptr) return;
  CapabilitiesComponent* capabilities = FindCapabilitiesComponent(GetHolderInstance());
  if (capabilities == nullptr) return;
  for (uint32_t i = 0; i < definition->capabilityCount; ++i) {
    const uint16_t id = definition->capabilities[i];
    if (id == kNoCapability) continue;
    if (on) {
      capabilities->items.Insert(id);
    } else {
      capabilities->items.Remove(id);
    }
  }
  capabilitiesApplied = wanted;
}

void InventoryMemberComponent::Equip(InventoryComponent* inventory, Instance* /*source*/, uint32_t /*value*/) {
  if (definition == nullptr || owner == nullptr) return;
  // An item already equipped is not equipped again; the call only makes up for an animation not
  // yet played. An animating item also stays as it is until its state is reset.
  if (state == MemberState::kEquipped || state == MemberState::kAnimating) {
    if (recordPlayed == 0 && currentRecord != nullptr) PlayRecord(state, currentRecord);
    return;
  }
  recordPlayed = 0;
  if (inventory != nullptr) inventory->ReleaseCarriedList(definition->slotKeys.keys.Get(), definition->slotKeys.count, owner->handle);
  if (definition->reattachOnEquip != 0) {
    // The data lives in this stack frame, so a handler may use it only while the message is being
    // handled.
    HolderAttachData reattach;
    reattach.bone = definition->reattachBone;
    reattach.holder = GetHolderInstance();
    Instance::SendMessage(owner, kMsgReattach, &reattach);
  }
  // Has to be asked before SetState, which overwrites the stowed state that calls for Unstow.
  if (state == MemberState::kStowed && GetItemWeaponAccess().HasWeapon(*owner)) GetItemWeaponAccess().Unstow(*owner);
  if (definition->hideWhileEquipped != 0) Instance::SendMessage(owner, kMsgHideItem, nullptr);
  SetState(MemberState::kEquipped, &definition->equipped, true);
  if (MemberAllowed(*owner, *definition) && FindPortableComponent(owner) != nullptr) {
    // The number itself travels in the pointer argument, so a handler must compare it and not
    // dereference it.
    Instance::SendMessage(owner, kMsgDetachFromHolder, reinterpret_cast<const void*>(member_states::kDetachKeepHolder));
    NetworkNeighbour& network = GetNetworkNeighbour();
    // In a session the detach message is passed on only by the machine that owns the inventory's
    // owner, and only for an item with a net handle.
    if (network.InSession() && inventory != nullptr && inventory->owner != nullptr &&
        network.IsOwnedHere(*inventory->owner) && owner->netHandle != 0)
      GetNetInventoryNeighbour().SendItemMessage(*owner, kMsgDetachFromHolder, member_states::kDetachKeepHolder);
  }
  SetProxyBit(owner, member_states::kProxyHeldBit);
}

void InventoryMemberComponent::Holster(InventoryComponent* inventory, Instance* source, uint32_t value) {
  if (definition == nullptr) return;
  if (state == MemberState::kHolstered || state == MemberState::kAnimating) {
    if (recordPlayed == 0 && currentRecord != nullptr) PlayRecord(state, currentRecord);
    return;
  }
  recordPlayed = 0;
  // A stowed item passes through Equip first, which releases its slot keys and unstows its weapon.
  // The events then run: stowed exit, equipped enter, equipped exit, holstered enter.
  if (state == MemberState::kStowed) Equip(inventory, source, value);
  SetState(MemberState::kHolstered, &definition->holstered, true);
}

void InventoryMemberComponent::Stow(InventoryComponent* inventory, bool play) {
  if (definition == nullptr || owner == nullptr) return;
  if (state == MemberState::kStowed || state == MemberState::kAnimating) {
    // A member stowed earlier with play false still has recordPlayed 0, so a later call with play
    // true plays the animation without taking the slots again.
    if (play && recordPlayed == 0 && currentRecord != nullptr) PlayRecord(state, currentRecord);
    return;
  }
  recordPlayed = 0;
  if (inventory != nullptr) {
    const SlotKeyList& keys = member_states::StowKeys(*this);
    inventory->SetSlotItems(keys.keys.Get(), keys.count, owner->handle);
  } else if (Instance* holderInstance = GetHolderInstance()) {
    AttachItemProxyToHolder(*owner, *holderInstance, true);  // no inventory to hold it: it rides on its holder
  }
  ItemWeaponAccess& weapons = GetItemWeaponAccess();
  if (weapons.HasWeapon(*owner)) {
    const bool flagged = (owner->flags & Instance::kAttached) != 0;
    // The flag passed has the same value as MemberAllowed: true for an unflagged item, otherwise
    // as the definition's allowOnFlagged says.
    weapons.Stow(*owner, flagged ? definition->allowOnFlagged != 0 : true);
  }
  SetState(MemberState::kStowed, &definition->stowed, play);
  member_states::SetAnimatedSource(*owner, GetHolderInstance());
  if (definition->hideWhileEquipped != 0) Instance::SendMessage(owner, kMsgShowItem, nullptr);
  SetProxyBit(owner, member_states::kProxyStowedBit);
}

void InventoryMemberComponent::SetHolder(Instance* newHolder, bool stowAllowed) {
  const InstanceHandle next = newHolder != nullptr ? newHolder->handle : InstanceHandle{};
  // Setting the same holder again does nothing, and neither does clearing an empty one, so no
  // effect or event repeats.
  if (next == holder) return;
  // On a drop this must run while the holder field still names the old holder, since the
  // capabilities are removed from whoever that field resolves to.
  ApplyCapabilities(newHolder != nullptr);
  const InstanceHandle previous = holder;
  // Set before the state changes below, because UpdatePresence finds the ammunition and
  // capabilities through this field.
  holder = next;
  if (definition == nullptr || owner == nullptr) return;
  member_states::SetAnimatedSource(*owner, newHolder);
  InventoryNotices& notices = GetInventoryNotices();
  if (newHolder != nullptr) {
    InventoryComponent* inventory = InventoryOf(newHolder);
    ItemWeaponAccess& weapons = GetItemWeaponAccess();
    if (inventory != nullptr && weapons.HasWeapon(*owner)) {
      if (const WeaponLoadout* loadout = weapons.SelectedLoadout(*owner))
        inventory->SetSlotLoadoutValue(ObjectIdOf(*owner), loadout->inventoryValue);
    }
    // Stowing wins over holstering when both are asked for, and equipping is what remains. The
    // last two call SetState directly, so they skip the slot release, messages and proxy bit of
    // Equip.
    if (stowAllowed && definition->stowWhenTaken != 0) {
      Stow(inventory, true);
    } else if (definition->holsterOnTake != 0) {
      SetState(MemberState::kHolstered, &definition->holstered, true);
    } else {
      SetState(MemberState::kEquipped, &definition->equipped, true);
    }
    // Carried, the item is fixed collision that moves with its holder.
    owner->RemoveFromPhysicsWorld();
    owner->AddToPhysicsWorld(false);
    if (definition->takeEffect.Get() != nullptr) notices.PlayItemEffect(*owner, definition->takeEffect.Get());
    notices.SetKeepsNormalSpeed(*owner, member_states::HolderKeepsNormalSpeed(*newHolder));
    return;
  }
  if (definition->dropEffect.Get() != nullptr) notices.PlayItemEffect(*owner, definition->dropEffect.Get());
  // The holder field is already empty here, so the saved handle leads to the old inventory. Each
  // reference to the item is emptied in place, and the list keeps its length.
  if (InventoryComponent* inventory = InventoryOf(GetInstance(previous))) {
    for (InstanceHandle& reference : inventory->slotReferences) {
      if (reference == owner->handle) reference = {};
    }
  }
  SetState(MemberState::kNone, nullptr, true);
  notices.SetKeepsNormalSpeed(*owner, false);
  if (PhysicsJointComponent* joints = FindPhysicsJointComponent(owner)) joints->ReleaseAll();
  // The SetState call above marked the null record as played; this puts the mark back to 0.
  recordPlayed = 0;
}

bool InventoryMemberComponent::OnAnimEvent(InventoryComponent* /*inventory*/, const void* listener) {
  if (definition == nullptr || listener == nullptr) return false;
  const MemberStateRecord* found = nullptr;
  for (uint32_t i = 0; i < definition->animEventCount && found == nullptr; ++i) {
    // Listeners are matched by address, not content, and the first match in the definition's order
    // wins.
    if (definition->animEvents[i].listener.Get() == listener) found = &definition->animEvents[i];
  }
  if (found == nullptr) return false;
  // Only a strictly higher priority holds its place: at a current priority of 2, a found record
  // with 1 is refused and one with 2 takes over.
  if (currentRecord != nullptr && currentRecord->priority > found->priority) return false;
  animationListener = listener;
  SetState(MemberState::kAnimating, found, true);
  return true;
}

void InventoryMemberComponent::ApplyPendingAction() {
  InventoryComponent* inventory = InventoryOf(GetHolderInstance());
  if (inventory == nullptr || pendingAction == kPendingNone) return;
  const uint32_t action = pendingAction;
  // Checked before the reset below, so an unknown action leaves the state untouched.
  if (action != kPendingHolster && action != kPendingEquip && action != kPendingStow) return;
  // Without this reset the calls below could return early: Stow, for one, does nothing for an item
  // already stowed or animating.
  SetState(MemberState::kNone, nullptr, false);
  if (action == kPendingHolster) Holster(inventory, nullptr, 0);
  if (action == kPendingEquip) Equip(inventory, nullptr, 0);
  if (action == kPendingStow) Stow(inventory, true);
}

InventoryMemberComponent::InventoryMemberComponent(Instance* item, const ItemDefinition* itemDefinition)
    : owner(item), definition(itemDefinition) {
  // The pointer is set only for a non-zero count, which is what lets GetDataWord read the first
  // word after a null check alone. The data is borrowed, so it must outlive the member.
  if (definition != nullptr && definition->memberDataCount != 0) memberData = definition->memberData.Get();
}

uint32_t InventoryMemberComponent::GetDataWord() const { return memberData != nullptr ? memberData[0] : 0; }

// The order matters: RemoveSlot needs the holder to find the inventory, and SetHolder needs the
// definition for the drop effect and cleanup, so both run before the fields are cleared.
// Afterwards Equip, Holster, Stow and OnAnimEvent return at once for want of a definition.
void InventoryMemberComponent::Destroy() {
  if (definition != nullptr && definition->removeSlotOnDestroy != 0 && owner != nullptr) {
    if (InventoryComponent* inventory = InventoryOf(GetHolderInstance())) inventory->RemoveSlot(ObjectIdOf(*owner));
  }
  if (holder.IsSet()) SetHolder(nullptr, false);
  definition = nullptr;
  state = MemberState::kNone;
  pendingAction = kPendingNone;
  currentRecord = nullptr;
}

void ApplyMemberState(Instance& item, InventoryComponent* inventory, Instance* source, uint32_t value,
                      bool holsterPath, bool resetRecord) {
  InventoryMemberComponent* member = FindInventoryMemberComponent(&item);
  if (member == nullptr) return;
  // Dropping to kNone first makes the following call run in full even if the item is already in
  // the wanted state or animating.
  if (resetRecord) member->SetState(MemberState::kNone, nullptr, false);
  // The holster path alone is not enough: an item whose definition does not set holsterOnTake is
  // equipped instead.
  if (holsterPath && member->definition != nullptr && member->definition->holsterOnTake != 0) {
    member->Holster(inventory, source, value);
  } else {
    member->Equip(inventory, source, value);
  }
  // Sent even when the state call returned early; an item with net handle 0 is not reported.
  if (item.netHandle != 0) GetNetInventoryNeighbour().UpdateMember(item);
}

void UpdateInventoryMember(InventoryMemberComponent& member) {
  Instance* item = member.owner;
  if (item == nullptr) return;
  if (PendingRemoval(*item)) {
    // Fading out: still seen, no longer in anyone's way.
    ApplyPresence(*item, {true, false, true}, -1);
    return;
  }
  // Applying the record again lets outside changes show: a weapon hidden for lack of ammunition
  // reappears once the count goes from 0 to 1. A member without a record keeps the presence it
  // last had.
  if (member.currentRecord != nullptr) member.UpdatePresence(member.currentRecord);
}

void UpdateAllInventoryMembers() {
  InventoryMemberComponentStore& members = InventoryMemberComponentArray();
  RunComponentPass(&members, ComponentPass::kUpdate, 0.0f, nullptr);
}

}  // namespace zyn
