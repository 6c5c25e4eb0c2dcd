// The player's item, weapon and stimulus alarm opcodes. The equipped item is the inventory's
// item of the type in the current slot, looked up only for the types 0 to 27.
#include "game/player/animation/PlayerItemAlarms.h"

#include "engine/anim/layered/AnimLayer.h"
#include "engine/core/events/EventId.h"
#include "engine/instance/Instance.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/InventoryMemberComponent.h"
#include "game/components/inventory/ItemDefinitionData.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/physics/effects/BattleStimulus.h"
#include "game/physics/families/ropes/GrappleRope.h"
#include "game/player/Player.h"
#include "game/player/grapple/GrappleActivities.h"
#include "game/player/grapple/GrappleLinks.h"
#include "game/components/inventory/InventoryItemTypes.h"

namespace zyn {

namespace player_item_alarms {

constexpr int32_t kLastItemType = 27;
constexpr int32_t kStowedItemType = 3;
constexpr int32_t kFirstStimulusKind = 14, kSecondStimulusKind = 3, kWeaponStimulusKind = 1;
// A layer flag that turns a single use's value round.
constexpr uint16_t kLayerFlagInvertUse = 0x20;
constexpr uintptr_t kDropWord = 1;

constexpr EventId kObjectDrop = MakeEventId("evObjectDrop");
constexpr EventId kObjectThrow = MakeEventId("evObjectThrow");
constexpr EventId kObjectSingleUse = MakeEventId("evObjectSingleUse");
constexpr EventId kObjectReattach = MakeEventId("evObjectReattach");
constexpr EventId kGrappleEquip = MakeEventId("evGrappleEquip");
constexpr EventId kGrappleFire = MakeEventId("evGrappleFire");
// Opcodes 138 to 143, in order: the events the equipped item's animation hears.
constexpr EventId kEquippedItemEvents[] = {MakeEventId("evWeaponBowDrawAnim"),    MakeEventId("evWeaponBowDrawnAnim"),
                                           MakeEventId("evWeaponBowRelaxAnim"),   MakeEventId("evWeaponBowChargedAnim"),
                                           MakeEventId("evObjectWeaponIdleAnim"), MakeEventId("evObjectWeaponReadyAnim")};
constexpr uint16_t kFirstItemEventOpcode = 138;

void Broadcast(Player& player, int32_t kind, float value) {
  if (!(value > 0.0f)) return;
  BattleStimulus stimulus{};
  stimulus.Init(kind, player.instance, value);
  stimulus.position = player.instance->position;
  stimulus.value = value;
  stimulus.flags |= BattleStimulus::kPositionSet;
  GetBattleStimulusSink().Broadcast(stimulus);
}

// Opcode 35: the noise of the weapon in her current slot.
void WeaponStimulus(Player& player) {
  const WeaponComponent* weapon =
      player.inventory != nullptr ? FindWeaponComponent(player.inventory->GetEquippedWeapon()) : nullptr;
  if (weapon == nullptr || weapon->data == nullptr) return;
  Broadcast(player, kWeaponStimulusKind, weapon->data->noiseValue);
}

Instance* CurrentSlotInstance(const InventoryComponent& inventory) {
  return inventory.currentSlotKey != 0 ? inventory.GetSlotInstance(inventory.currentSlotKey) : nullptr;
}

Instance* EquippedItem(const InventoryComponent& inventory) {
  const int32_t type = inventory.GetSlotItemType(inventory.currentSlotKey);
  return type >= 0 && type <= kLastItemType ? inventory.FindItemInstanceOfType(type) : nullptr;
}

// Hangs the item on her model segment.
void AttachToMarker(Player& player, Instance* item, int32_t segment) {
  HierarchyComponent* links = HierarchyComponent::Of(item);
  if (links == nullptr) return;
  NamedAttachRequest request;
  request.parent = player.instance;
  request.parentMarker = {0, static_cast<int16_t>(segment)};
  links->AttachToNamed(request);
}

// Opcode 134: takes out the current slot (or asks for the previous slot's type back), then
// hangs it on her, or with a negative argument puts the current slot's item in her hand as
// its member's use does.
void TakeOutCurrent(Player& player, InventoryComponent& inventory, int32_t argument) {
  const bool previousEmpty = inventory.GetSlotInstance(inventory.previousSelectedSlotKey) == nullptr;
  if (inventory.GetEquippedWeaponItemType() != -1 || previousEmpty) {
    inventory.ActivateSlot(inventory.currentSlotKey);
  } else {
    inventory.RequestEquipItemOfType(inventory.GetSlotItemType(inventory.previousSelectedSlotKey));
  }
  if (argument > 0) AttachToMarker(player, CurrentSlotInstance(inventory), argument);
  if (argument < 0) {
    if (InventoryMemberComponent* member = FindInventoryMemberComponent(CurrentSlotInstance(inventory)))
      member->Equip(&inventory, player.instance, 0);
  }
}

// Which of her two attach segments for an item an opcode hangs it on.
enum class AttachSegment { kFirst, kSecond };

// Sends the item back onto her at one of her attach segments for it (its definition's first or
// second reattach bone); nothing without an item definition.
void ReattachToHer(Player& player, Instance* item, AttachSegment which) {
  const ItemDefinition* definition = ItemDefinitionOf(item);
  if (definition == nullptr) return;
  HolderAttachData reattach;
  reattach.bone = which == AttachSegment::kSecond ? definition->secondReattachBone : definition->reattachBone;
  reattach.holder = player.instance;
  Instance::SendMessage(item, kObjectReattach, &reattach);
}

// Opcodes 146 and 147 (and 135 and 136 for the stowed type): the stowed type's slot selected
// and its item hung on her.
void ReattachStowed(Player& player, InventoryComponent& inventory, AttachSegment which) {
  inventory.SelectSlotOfKind(kStowedItemType, false);
  ReattachToHer(player, inventory.FindItemInstanceOfType(kStowedItemType), which);
}

// Opcodes 135 and 136: the item in her hand let go and the type asked for (the previous slot's
// when the argument is below 1) equipped, the released item hung on her.
void SwapHeldItem(Player& player, InventoryComponent& inventory, int32_t argument, AttachSegment which) {
  const int32_t type = argument >= 1 ? argument : inventory.GetSlotItemType(inventory.previousSelectedSlotKey);
  Instance* held = CurrentSlotInstance(inventory);
  if (held != nullptr) inventory.ReleaseCurrentSlot();
  if (type == kStowedItemType) {
    ReattachStowed(player, inventory, which);
    return;
  }
  inventory.RequestEquipItemOfType(type);
  if (held != nullptr) ReattachToHer(player, held, which);
}

bool InventoryAlarm(Player& player, const AnimLayer& layer, uint16_t opcode, int32_t arg) {
  InventoryComponent* inventory = player.inventory;
  switch (opcode) {
    case 53:
      if (inventory != nullptr) {
        if (Instance* grapple = inventory->FindItemInstanceOfType(kGrappleItemType)) ReattachGrappleItem(*grapple, player.instance);
      }
      return true;
    case 55: case 56: case 57: case 58:
      if (GrappleRope* rope = FindGrappleOf(player.instance).rope) {
        // 55 and 57 name the first hand, 56 and 58 the second; a mirrored layer swaps them
        // unless her hand-swap byte keeps them.
        uint32_t hand = (opcode - 55) % 2;
        if (IsLayerMirrored(layer) && player.handSwap == 0) hand ^= 1;
        rope->handFlags[hand] = opcode <= 56 ? 1 : 0;
      }
      return true;
    case 52:
    case 54:
      if (inventory != nullptr) {
        Instance::SendMessage(inventory->FindItemInstanceOfType(kGrappleItemType), opcode == 52 ? kGrappleEquip : kGrappleFire,
                              nullptr);
      }
      return true;
    case 67:
      if (inventory != nullptr) inventory->RequestEquipItemOfType(arg);
      return true;
    case 77:
      if (inventory != nullptr) {
        Instance::SendMessage(inventory->GetCarriedPortable(), kObjectDrop, reinterpret_cast<const void*>(kDropWord));
      }
      return true;
    case 81:
      if (inventory != nullptr) Instance::SendMessage(inventory->GetCarriedPortable(), kObjectThrow, nullptr);
      return true;
    case 133:
      if (inventory != nullptr && CurrentSlotInstance(*inventory) != nullptr) {
        const int32_t value = (layer.flags & kLayerFlagInvertUse) != 0 ? 1 - arg : arg;
        player.QueueDeferred(kObjectSingleUse, static_cast<uintptr_t>(static_cast<uint32_t>(value)));
      }
      return true;
    case 132:
      if (inventory != nullptr && inventory->GetSlotItemType(inventory->currentSlotKey) != kStowedItemType) inventory->ReleaseCurrentSlot();
      return true;
    case 134:
      if (inventory != nullptr) TakeOutCurrent(player, *inventory, arg);
      return true;
    case 135:
    case 136:
      if (inventory != nullptr) SwapHeldItem(player, *inventory, arg, opcode == 135 ? AttachSegment::kSecond : AttachSegment::kFirst);
      return true;
    case 146:
    case 147:
      if (inventory != nullptr) ReattachStowed(player, *inventory, opcode == 146 ? AttachSegment::kSecond : AttachSegment::kFirst);
      return true;
    case 137:
      // Only her own station's menu hears of the stowed item.
      if (inventory != nullptr) inventory->StowCurrent(player.controlKind == Player::kControlLocal);
      return true;
    case 138: case 139: case 140: case 141: case 142: case 143:
      if (inventory != nullptr) {
        Instance::SendMessage(EquippedItem(*inventory), kEquippedItemEvents[opcode - kFirstItemEventOpcode], nullptr);
      }
      return true;
    case 144:
      if (inventory != nullptr) inventory->UseSlotOfType(kStowedItemType);
      return true;
    case 145:
      if (inventory != nullptr) {
        inventory->SelectSlotOfKind(kStowedItemType, false);
        if (arg >= 1) AttachToMarker(player, CurrentSlotInstance(*inventory), arg);
      }
      return true;
    case 148:
      if (inventory != nullptr) inventory->SelectSlotOfKind(arg, false);
      return true;
    case 149:
      if (inventory != nullptr) inventory->UseSlotOfType(arg);
      return true;
    default:
      return HandleArrowAlarm(player, opcode, arg);
  }
}

}  // namespace player_item_alarms

using namespace player_item_alarms;

bool HandleItemAlarm(Player& player, const AnimLayer& layer, uint16_t opcode, int32_t argument) {
  switch (opcode) {
    case 32:
      Broadcast(player, kFirstStimulusKind, player.alarmStimuli.kind14);
      return true;
    case 33:
    case 34:
      Broadcast(player, kSecondStimulusKind, player.alarmStimuli.kind3[opcode - 33]);
      return true;
    case 35:
      WeaponStimulus(player);
      return true;
    default:
      return InventoryAlarm(player, layer, opcode, argument);
  }
}

}  // namespace zyn
