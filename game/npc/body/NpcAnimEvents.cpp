/*
 * Carries out what an NPC's animations ask for. NpcAnimEventCallback sorts events by type: cues
 * change the locomotion's flag bits, item and state events go to the hosts or the listener, and
 * instructions are split by kind into effects, NPC instructions and generic ones. NPC instructions
 * reach NpcLocomotion::HandleAnimInstruction, which offers them to the character handler first and
 * then switches on the opcode to move, draw, drop or fire weapons. The incoming data is handed
 * back as the answer unless a handler, a relayed opcode or a locomotion query supplies another.
 */
#include "game/npc/body/NpcAnimEvents.h"

#include "engine/instance/Instance.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/InventoryMemberComponent.h"
#include "game/components/inventory/ItemDefinitionData.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/body/NpcAnimEventHosts.h"
#include "game/npc/body/NpcAnimEventListener.h"
#include "game/npc/locomotion/NpcLocomotion.h"
#include "game/npc/statecontrol/NpcStateControl.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"
#include "game/physics/effects/BattleStimulus.h"
#include "game/player/statecontrol/StateControl.h"

namespace {

// Opcodes of the NPC's instructions.
enum Opcode : uint16_t {
  kCharacterOff = 12,
  kCharacterOn = 13,
  kProxyBitOn = 16,
  kProxyBitOff = 17,
  kAnimationByteOn = 20,
  kAnimationByteOff = 21,
  kStimulusA = 32,
  kStimulusB = 34,
  kDrawAimed = 122,
  kDrawLowered = 123,
  kHolsterMain = 124,
  kShowAmmo = 130,
  kPutAwayMain = 131,
  kDropItems = 132,
  kTakeMain = 134,
  kTakeSecond = 135,
  kTakeMainAgain = 136,
  kFirstRelayed = 144,
  kLastRelayed = 147,
  kReadyMain = 156,
  kFireMain = 157,
  kCallForHelp = 158,
};
// Relayed opcodes answer this much less than themselves.
constexpr int32_t kRelayOffset = 12;
// The character instruction's mode for the NPC's own instructions.
constexpr int32_t kNpcCharacterMode = 2;
constexpr uint32_t kProxyAnimationBit = 8;
constexpr int32_t kAnimationStimulus = 3;
// Attach modes: a model segment (the argument's attachment point) or a segment key.
constexpr uint8_t kAttachAtPoint = zyn::kSegmentModel;
constexpr uint8_t kAttachAtKey = zyn::kSegmentKey;
// The weapon's flag an aimed draw sets (bit 1 of its carry flags).
constexpr uint16_t kWeaponDrawnAimed = zyn::kCarryAimStep;
constexpr int16_t kStanceEntry = 91;
constexpr int32_t kHolsteredStance = 3;
constexpr int32_t kWeaponIdZero = 0, kWeaponIdOne = 1;

void AttachToNpc(zyn::Instance& item, zyn::Instance& npc, uint8_t mode, int32_t point) {
  zyn::HierarchyComponent* links = zyn::HierarchyComponent::Of(&item);
  if (links == nullptr) return;
  // The old link is dropped before the new one is made, so an item hanging elsewhere, or at
  // another point of the same NPC, can be moved by the same call.
  if (links->parent != nullptr) links->Detach();
  links->AttachTo(&npc, mode, static_cast<int16_t>(point), zyn::kSegmentBone, 0);
}

// The weapon's owner instance: the projectile it has loaded (a bow's arrow), which the draw
// puts in the NPC's hand.
zyn::Instance* OwnerOf(const zyn::WeaponComponent& weapon) { return weapon.GetLoadedProjectile(); }

void SetWeaponFlag(zyn::WeaponComponent& weapon, bool on) {
  weapon.carryFlags = on ? static_cast<uint16_t>(weapon.carryFlags | kWeaponDrawnAimed)
                         : static_cast<uint16_t>(weapon.carryFlags & ~kWeaponDrawnAimed);
}

void BroadcastAnimationStimulus(zyn::Instance& npc, int32_t radius) {
  // The radius is the instruction's argument, so zero or a negative value broadcasts nothing.
  if (radius < 1) return;
  zyn::BattleStimulus stimulus;
  stimulus.Init(kAnimationStimulus, &npc, static_cast<float>(radius));
  stimulus.position = npc.position;
  stimulus.flags |= zyn::BattleStimulus::kPositionSet;
  BattleConductor::Get().BroadcastStimulus(stimulus);
}

// Empties the slots whose item is of the kind (0: every slot); the items are released where
// they are and killed.
void DropItemsOfKind(NpcComponent& npc, int32_t kind) {
  for (uint32_t slot = 0; slot < NpcComponent::kItemSlots; ++slot) {
    zyn::Instance* item = npc.GetItemInstance(slot);
    if (item == nullptr || (kind != 0 && zyn::ItemKindOf(item) != kind)) continue;
    // The slot is cleared before the item is released and killed, so it no longer names an item on
    // its way out.
    npc.SetItemSlot(slot, nullptr);
    npc.ReleaseItems(item, false, NpcComponent::kReleasedWhereItIs, NpcComponent::kReleasedWhereItIs);
    // The check keeps an item that is already dying from being killed a second time.
    if (!item->IsDying()) zyn::KillInstance(*item);
    // A kind other than 0 stops at its first match: with items of kind 3 in slots 0 and 2, only
    // slot 0 is emptied. Kind 0 goes on through all slots.
    if (kind != 0) return;
  }
}

// The item of the slot a weapon id names; none equips `fallbackId` into `slot` first.
zyn::Instance* TakeSlotItem(NpcComponent& npc, int32_t slotId, uint32_t slot, int32_t fallbackId, bool* wasHeld) {
  zyn::Instance* item = npc.ItemOfSlotId(slotId);
  *wasHeld = item != nullptr;
  if (item != nullptr) return item;
  npc.EquipWeapon(slot, fallbackId, false);
  // The slot is read back because equipping may leave it empty; callers check for null. wasHeld
  // stays false here, which tells AttachTaken that the item is new.
  return npc.GetItemInstance(slot);
}

// Instructions 134 to 136: an argument above 0 attaches the item at that point; otherwise an
// item that was already held goes to its held attachment.
void AttachTaken(zyn::Instance& item, zyn::Instance& npc, int32_t argument, bool wasHeld, int32_t heldAttachment) {
  // Argument 5 attaches at point 5. Argument 0 moves an item held before to its held attachment,
  // and leaves a freshly equipped one where equipping put it.
  if (argument > 0) {
    AttachToNpc(item, npc, kAttachAtPoint, argument);
  } else if (wasHeld) {
    AttachToNpc(item, npc, kAttachAtKey, heldAttachment);
  }
}

int32_t HeldAttachmentOf(const zyn::Instance& item) {
  const zyn::WeaponComponent* weapon = zyn::FindWeaponComponent(&item);
  return weapon != nullptr ? weapon->GetAnimSetIndex() : 0;
}

void ReadyMainWeapon(NpcComponent& npc) {
  npc.EquipWeapon(NpcComponent::kMainSlot, -1, false);
  // The swapped weapon is tried only when equipping left the main slot empty; if the slot is still
  // empty after that, there is nothing to ready.
  if (npc.GetItemInstance(NpcComponent::kMainSlot) == nullptr)
    npc.SetSlotWeapon(NpcComponent::kMainSlot, NpcComponent::kSwappedWeaponId, true, false);
  zyn::Instance* main = npc.GetItemInstance(NpcComponent::kMainSlot);
  if (main == nullptr) return;
  const zyn::StateControl* control = npc.stateControl != nullptr ? npc.stateControl->Controller(0) : nullptr;
  int32_t stance = 0;
  // True only when there is a controller, it has the stance property and the value is 3. A missing
  // controller or property counts as not holstered.
  const bool holstered = control != nullptr && control->GetPropertyInt(kStanceEntry, &stance) && stance == kHolsteredStance;
  zyn::ApplyMemberState(*main, nullptr, nullptr, 0, holstered, false);
  if (zyn::WeaponComponent* weapon = zyn::FindWeaponComponent(main)) weapon->Unstow();
}

}  // namespace

zyn::ServiceSlot<NpcAnimEventHosts>& NpcAnimEventHostsSlot() {
  // Declared before the slot that refers to it, so it is built first and destroyed last.
  static LeastNpcAnimEventHosts least;
  static zyn::ServiceSlot<NpcAnimEventHosts> slot(least);
  return slot;
}

int32_t NpcLocomotion::HandleAnimInstruction(uint8_t, const NpcAnimEvent& event, int32_t data) {
  NpcComponent* npc = GetInstanceNpcComponent(animation.instance);
  if (npc == nullptr) return data;
  zyn::Instance& self = *npc->instance;
  NpcAnimEventHosts& hosts = GetNpcAnimEventHosts();
  int32_t answer = data;
  // The character handler is asked before the switch, so it can take any opcode, even one listed
  // below, and its answer then ends the call.
  if (hosts.CharacterInstruction(self, event, data, &answer)) return answer;
  const int32_t argument = event.instruction.argument;
  const uint16_t opcode = event.instruction.opcode;
  // The main item and its weapon may both be missing; the cases that need one check for null and
  // otherwise hand back the data.
  zyn::Instance* main = npc->GetItemInstance(NpcComponent::kMainSlot);
  zyn::WeaponComponent* weapon = zyn::FindWeaponComponent(main);
  switch (opcode) {
    case kCharacterOff:
    case kCharacterOn:
      hosts.CharacterModeInstruction(self, kNpcCharacterMode, opcode == kCharacterOn ? 1 : 0, argument);
      return data;
    case kProxyBitOn:
    case kProxyBitOff:
      if (zyn::ProxyComponent* proxy = zyn::FindProxyComponent(&self)) proxy->SetMaskBit(opcode == kProxyBitOn, kProxyAnimationBit);
      return data;
    case kAnimationByteOn:
    case kAnimationByteOff:
      // The controller lookup is guarded because an NPC may have no state control; the instruction
      // then changes nothing.
      if (zyn::StateControl* control = npc->stateControl != nullptr ? npc->stateControl->Controller(0) : nullptr)
        control->fallbackAnimation = opcode == kAnimationByteOn ? 1 : 0;
      return data;
    case kStimulusA:
    case kStimulusB:
      BroadcastAnimationStimulus(self, argument);
      return data;
    case kDrawAimed:
    case kDrawLowered:
      if (weapon == nullptr) return data;
      weapon->Unstow();
      if (zyn::Instance* holder = OwnerOf(*weapon))
        AttachToNpc(*holder, self, kAttachAtPoint, argument >= 1 ? argument : weapon->GetAnimSetIndex());
      // Set even when no projectile is loaded; opcode 122 sets the aim flag and 123 clears it.
      SetWeaponFlag(*weapon, opcode == kDrawAimed);
      return data;
    case kHolsterMain:
      if (weapon == nullptr || OwnerOf(*weapon) == nullptr) return data;
      if (const zyn::InventoryMemberComponent* member = zyn::FindInventoryMemberComponent(main)) {
        // As with drawing, a positive argument is the point itself; otherwise the main item's own
        // holstered attach value is used for the projectile.
        const int32_t point = argument > 0 ? argument : member->GetAttachValue(zyn::kAttachHolstered);
        AttachToNpc(*OwnerOf(*weapon), self, kAttachAtPoint, point);
      }
      SetWeaponFlag(*weapon, false);
      return data;
    case kShowAmmo:
      // The reverse of the holster test: this applies only while no projectile is loaded.
      if (weapon == nullptr || OwnerOf(*weapon) != nullptr) return data;
      weapon->SetLoadedAmmoShown(true);
      SetWeaponFlag(*weapon, false);
      return data;
    case kPutAwayMain:
      if (weapon == nullptr) return data;
      SetWeaponFlag(*weapon, false);
      // A loaded projectile that hangs from something is unlinked before the weapon is stowed.
      if (zyn::HierarchyComponent* links = zyn::HierarchyComponent::Of(OwnerOf(*weapon)); links != nullptr && links->parent != nullptr)
        links->Detach();
      weapon->Stow(true);
      return data;
    case kDropItems:
      DropItemsOfKind(*npc, argument);
      return data;
    case kTakeMain:
    case kTakeMainAgain: {
      bool wasHeld = false;
      zyn::Instance* item = TakeSlotItem(*npc, npc->weaponIds[NpcComponent::kMainSlot], NpcComponent::kMainSlot,
                                         kWeaponIdZero, &wasHeld);
      // The item is null when equipping the fallback weapon also failed; then nothing is attached.
      if (item != nullptr) AttachTaken(*item, self, argument, wasHeld, HeldAttachmentOf(*item));
      return data;
    }
    case kTakeSecond: {
      const uint32_t flags = npc->npcData->flags;
      // An NPC whose secondary stands in skips this unless it also keeps its weapons: the first
      // flag alone returns here, both flags together go on.
      if ((flags & NpcData::kSecondaryStandsIn) != 0 && (flags & NpcData::kKeepsWeapons) == 0) return data;
      bool wasHeld = false;
      zyn::Instance* item = TakeSlotItem(*npc, npc->weaponIds[NpcComponent::kSecondSlot], NpcComponent::kSecondSlot,
                                         kWeaponIdOne, &wasHeld);
      // Unlike the main weapon, whose held attachment comes from the weapon itself, the second one
      // takes it from the NPC's data.
      if (item != nullptr) AttachTaken(*item, self, argument, wasHeld, npc->npcData->secondaryHeldAttachment);
      return data;
    }
    case kReadyMain:
      ReadyMainWeapon(*npc);
      return data;
    case kFireMain:
      if (main != nullptr) npc->FireWeaponOnce(nullptr);
      return data;
    case kCallForHelp:
      if (zyn::Instance* target = npc->GetAttackTarget()) hosts.CallForHelp(self, *target);
      return data;
    default:
      // Opcodes 144 to 147 answer 132 to 135. The number is only returned; the cases with those
      // opcodes do not run here.
      if (opcode >= kFirstRelayed && opcode <= kLastRelayed) return opcode - kRelayOffset;
      return hosts.GenericInstruction(self, event, data);
  }
}

int32_t NpcAnimEventCallback(const NpcAnimEvent& event, int32_t type, int32_t data, NpcLocomotion& locomotion) {
  zyn::Instance* instance = locomotion.animation.instance;
  if (instance == nullptr) return data;
  NpcAnimEventHosts& hosts = GetNpcAnimEventHosts();
  if (type == NpcAnimEvent::kInstruction) {
    // Effects are spawned before any check for an NPC component, so they need only the instance.
    // Kinds other than effect and NPC go to the generic handler in the same way.
    if (event.instructionKind == NpcAnimEvent::kEffectKind) {
      hosts.SpawnEffect(*instance, event);
      return data;
    }
    if (event.instructionKind == NpcAnimEvent::kNpcKind) {
      if (GetInstanceNpcComponent(instance) == nullptr) return data;
      return locomotion.HandleAnimInstruction(event.instructionKind, event, data);
    }
    return hosts.GenericInstruction(*instance, event, data);
  }
  const NpcComponent* npc = GetInstanceNpcComponent(instance);
  // The types below all need an NPC component; without one the event is ignored.
  if (npc == nullptr) return data;
  switch (type) {
    case NpcAnimEvent::kCueOff:
      // Only the top bit changes: step flags 0x85 become 0x05 here, and the cue-on event turns
      // them back into 0x85.
      locomotion.stepFlags = static_cast<uint8_t>(locomotion.stepFlags & ~kNpcAnimCueBit);
      return data;
    case NpcAnimEvent::kCueOn:
      locomotion.stepFlags = static_cast<uint8_t>(locomotion.stepFlags | kNpcAnimCueBit);
      return data;
    case NpcAnimEvent::kSecondCue:
      // This callback sets the second cue bit but has no event that clears it.
      locomotion.stepFlags2 = static_cast<uint8_t>(locomotion.stepFlags2 | kNpcAnimSecondCueBit);
      return data;
    case NpcAnimEvent::kSourceSync: {
      // The first record that is not 17 names the item's slot: {17, 2} gives 2 and {1, 17} gives
      // 1. With {17, 17} the slot is 17, which holds no item, so no result is written.
      const int32_t slot =
          event.recordSlots[0] != NpcAnimEvent::kOwnRecordSlot ? event.recordSlots[0] : event.recordSlots[1];
      zyn::Instance* item = npc->ItemOfSlotId(slot);
      if (item != nullptr && event.results != nullptr)
        event.results[event.resultIndex] = hosts.SynchroniseAnimated(*instance, *item);
      return data;
    }
    case NpcAnimEvent::kObjectOn:
    case NpcAnimEvent::kObjectOff:
      // The NPC's listener hands the notice on to the event's object.
      if (zyn::AnimEventListener* listener = GetAnimEventListener(instance))
        listener->OnEventObject(event.object, type == NpcAnimEvent::kObjectOn);
      return data;
    case NpcAnimEvent::kAnimationState:
      hosts.SetLocomotionState(*instance, event.animationState);
      return data;
    case NpcAnimEvent::kLocomotionQuery:
      return hosts.LocomotionAnswer(*instance, data);
    case NpcAnimEvent::kSourceFromSlot:
      // For this type the data is itself the slot id, and it is still returned unchanged.
      if (zyn::Instance* item = npc->ItemOfSlotId(data)) hosts.SetAnimatedSource(*item, *instance);
      return data;
    default:
      return data;
  }
}
