// The player's property handlers that pick and switch her inventory's slots and items, and the
// ground attach of entry 141.

#include "game/components/inventory/InventoryComponent.h"
#include "game/player/Player.h"
#include "game/player/handlers/attach/AttachSetUps.h"
#include "game/player/statecontrol/PlayerProperties.h"
#include "game/player/statecontrol/PlayerPropertyValues.h"

namespace zyn::player_properties {

namespace {

namespace pv = player_values;

/// Entry 599's value types: an item type to equip, or a slot key to select.
constexpr uint16_t kItemTypeValue = 40;
constexpr uint16_t kSlotKeyValue = 65;
constexpr uint32_t kSlotKeyMask = 0xFFFF;
constexpr int32_t kGrappleItemType = 5;

InventoryComponent* InventoryOf(const StateControl* ctx) {
  Player* player = pv::PlayerOf(ctx);
  return player != nullptr ? player->inventory : nullptr;
}

}  // namespace

void SelectItem(StateControl* ctx, Value value) {
  InventoryComponent* inventory = InventoryOf(ctx);
  if (inventory == nullptr) return;
  if (value->entryId == 600) {
    if (value->payload != inventory->selectedSlotKey) inventory->SelectSlotKey(value->payload, false);
  } else if (value->type == kSlotKeyValue) {
    inventory->SelectSlotKey(value->payload & kSlotKeyMask, false);
  } else if (value->type == kItemTypeValue) {
    const int32_t type = value->PayloadInt();
    // The grapple's own switch (its slot let go first) waits for a slot deactivation the
    // inventory does not offer: it is left alone.
    if (type == kGrappleItemType || type == inventory->GetSlotItemType(inventory->selectedSlotKey)) return;
    inventory->RequestEquipItemOfType(type);
  }
}

void EquipSlotProperty(StateControl* ctx, Value value) {
  if (InventoryComponent* inventory = InventoryOf(ctx)) inventory->EquipSlot(value->payload);
}

void ItemType8Mode(StateControl* ctx, Value value) {
  if (InventoryComponent* inventory = InventoryOf(ctx)) inventory->ApplyKind8Mode(value->payload);
}

void PassToItemType15(StateControl* ctx, Value value) {
  if (InventoryComponent* inventory = InventoryOf(ctx)) inventory->UseGearKind15(value->payload);
}

void ActivateSelectedSlot(StateControl* ctx, Value value) {
  InventoryComponent* inventory = InventoryOf(ctx);
  if (inventory != nullptr && pv::IsTrue(value)) inventory->ActivateSlot(inventory->selectedSlotKey);
}

void GroundAttach(StateControl* ctx, Value value) {
  if (pv::PlayerOf(ctx) != nullptr && pv::IsFalse(value)) StartGroundAttach(ctx);
}

}  // namespace zyn::player_properties
