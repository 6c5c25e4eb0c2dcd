// The inventory activities of player controllers 0 and 1. The inventory decides what readying,
// using and activating a slot do; these handlers only choose when and with what.

#include "game/player/melee/InventoryActivities.h"

#include "engine/core/Ptr32.h"
#include "engine/instance/Instance.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/ItemDefinitionData.h"
#include "game/player/melee/MeleeCharacters.h"
#include "game/player/services/objects/SharedSetNpcs.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace inventory_activities {

constexpr int16_t kEntryItemType = 615;
constexpr int16_t kEntryUseOnExit = 616;
constexpr int16_t kEntryIndexList = 617;
constexpr int16_t kEntryWeaponId = 618;
/// Value types of those entries.
constexpr uint16_t kItemTypeValue = 40;
constexpr uint16_t kWeaponIdValue = 41;
constexpr uint16_t kIndexListValue = 42;
constexpr int32_t kNoItemType = -1;
/// The grapple's item type: activating it reattaches the grapple item to its holder.
constexpr int32_t kGrappleItemType = 5;
/// The owner's query answering her grapple item.
constexpr uint32_t kQueryGrappleItem = 385;

/// The entry's payload when it holds a value of the type.
bool Payload(const StateControl* ctx, int16_t entry, uint16_t type, int32_t* out) {
  // The type is checked before the payload is read, because the same word means an item type, a
  // weapon id or a list pointer depending on it. On failure `out` keeps the caller's value.
  const StateControlValue* value = ctx->Entry(entry).value;
  if (value == nullptr || value->type != type) return false;
  *out = value->PayloadInt();
  return true;
}

/// Entry 615's item type, when it names one.
bool ItemType(const StateControl* ctx, int32_t* type) {
  // An entry holding -1 has the right type but names nothing, so it counts as absent, although
  // `type` has been written by then.
  return Payload(ctx, kEntryItemType, kItemTypeValue, type) && *type != kNoItemType;
}

InventoryComponent* InventoryOf(const StateControl* ctx) { return FindInventoryComponent(ctx->owner); }

/// Entry 617's list of handle-table indices, or null.
const InventoryIndexList* IndexList(const StateControl* ctx) {
  const StateControlValue* value = ctx->Entry(kEntryIndexList).value;
  if (value == nullptr || value->type != kIndexListValue) return nullptr;
  // The payload is a 32-bit pointer word, not the list itself, and may still resolve to null;
  // callers test for that.
  return Ptr32<const InventoryIndexList>::FromWord(value->payload).Get();
}

uint32_t IndexCount(const InventoryIndexList& list) {
  // The stored count is capped at the array's capacity, so a larger number can't make the
  // inventory read past `indices`.
  return list.count < InventoryIndexList::kMaxIndices ? list.count : InventoryIndexList::kMaxIndices;
}

/// The grapple item goes back onto its holder at its definition's reattach bone.
void ReattachGrapple(Instance& owner) {
  auto* grapple = reinterpret_cast<Instance*>(Instance::Query(&owner, kQueryGrappleItem));
  const ItemDefinition* definition = ItemDefinitionOf(grapple);
  // Without a definition there is no bone to attach to, so no message is sent.
  if (definition == nullptr) return;
  HolderAttachData reattach;
  reattach.bone = definition->reattachBone;
  reattach.holder = &owner;
  Instance::SendMessage(grapple, kMsgReattach, &reattach);
}

/// The weapon id in force: the inventory's, else an NPC's own.
int32_t CurrentWeaponId(const StateControl* ctx, const InventoryComponent* inventory) {
  if (inventory != nullptr) return inventory->currentWeaponId;
  // A character with neither an inventory nor an NPC side reports 0.
  return MeleeNpcOf(ctx->owner) != nullptr ? GetSharedSetNpcs().CurrentWeaponId(*ctx->owner) : 0;
}

}  // namespace inventory_activities

namespace ia = inventory_activities;

void ReadyItemType_Enter(StateControl* ctx) {
  int32_t type = ia::kNoItemType;
  InventoryComponent* inventory = ia::InventoryOf(ctx);
  if (inventory != nullptr && ia::ItemType(ctx, &type)) inventory->StowSlotOfKind(type);
}

void ReadyItemType_Exit(StateControl* ctx) {
  uint8_t use = 0;
  // A missing entry 616 or a false one ends here. Otherwise the exit runs the same step as
  // UseItemType_Enter, which reads entry 615 afresh.
  if (!ctx->Entry(ia::kEntryUseOnExit).ReadBool(&use, ctx) || use == 0) return;
  UseItemType_Enter(ctx);
}

void UseItemType_Enter(StateControl* ctx) {
  int32_t type = ia::kNoItemType;
  InventoryComponent* inventory = ia::InventoryOf(ctx);
  if (inventory != nullptr && ia::ItemType(ctx, &type)) inventory->UseSlotOfType(type);
}

void ActivateEquipped_Enter(StateControl* ctx) {
  InventoryComponent* inventory = ia::InventoryOf(ctx);
  if (inventory == nullptr) return;
  // Activation comes before the type test, and the slot key is read again for that test, so the
  // slot current after activation decides which branch runs.
  inventory->ActivateSlot(inventory->currentSlotKey);
  // The grapple goes back onto its holder instead of the equipped items being notified; the two
  // are exclusive.
  if (inventory->GetSlotItemType(inventory->currentSlotKey) == ia::kGrappleItemType) {
    ia::ReattachGrapple(*ctx->owner);
  } else {
    inventory->NotifyEquippedSlotItems(false);
  }
}

void ReserveSlots_Enter(StateControl* ctx) {
  InventoryComponent* inventory = ia::InventoryOf(ctx);
  const InventoryIndexList* list = ia::IndexList(ctx);
  // The indices are set under the owner's handle. The exit reads entry 617 again and releases with
  // that same handle, so the list has to stay the same while the state runs for the two to match.
  if (inventory != nullptr && list != nullptr) inventory->SetSlotItems(list->indices, ia::IndexCount(*list), ctx->owner->handle);
}

void ReserveSlots_Exit(StateControl* ctx) {
  InventoryComponent* inventory = ia::InventoryOf(ctx);
  const InventoryIndexList* list = ia::IndexList(ctx);
  if (inventory != nullptr && list != nullptr) {
    inventory->ReleaseCarriedList(list->indices, ia::IndexCount(*list), ctx->owner->handle);
  }
}

void TemporaryWeapon_Enter(StateControl* ctx) {
  int32_t weapon = 0;
  if (ctx->owner == nullptr || !ia::Payload(ctx, ia::kEntryWeaponId, ia::kWeaponIdValue, &weapon)) return;
  if (InventoryComponent* inventory = ia::InventoryOf(ctx)) {
    // The current id is saved before the selections are cleared and the new weapon chosen, since
    // afterwards it would no longer be the one to return to. An NPC saves nothing here; its exit
    // goes back to its default weapon.
    ctx->work.melee.rememberedWeaponId = inventory->currentWeaponId;
    inventory->ClearItemSelections();
    inventory->SelectWeaponId(weapon, false, false);
  } else if (MeleeNpcOf(ctx->owner) != nullptr) {
    GetSharedSetNpcs().SelectWeapon(*ctx->owner, weapon);
  }
}

void TemporaryWeapon_Update(StateControl* ctx) {
  int32_t weapon = 0;
  if (ctx->owner == nullptr || !ia::Payload(ctx, ia::kEntryWeaponId, ia::kWeaponIdValue, &weapon)) return;
  // The weapon is selected again whenever another one has taken its place during the state. While
  // it is still in force nothing is done, so the selections aren't cleared on each update.
  if (ia::CurrentWeaponId(ctx, ia::InventoryOf(ctx)) != weapon) TemporaryWeapon_Enter(ctx);
}

void TemporaryWeapon_Exit(StateControl* ctx) {
  int32_t weapon = 0;
  // The id read here only confirms that the state had a temporary weapon; its value isn't used.
  if (ctx->owner == nullptr || !ia::Payload(ctx, ia::kEntryWeaponId, ia::kWeaponIdValue, &weapon)) return;
  if (InventoryComponent* inventory = ia::InventoryOf(ctx)) {
    // Zero stands for nothing remembered, so no weapon is selected and the modifiers are not
    // refreshed.
    if (ctx->work.melee.rememberedWeaponId == 0) return;
    inventory->SelectWeaponId(ctx->work.melee.rememberedWeaponId, false, true);
    // Clearing the id makes a repeated exit do nothing until an enter has stored a new one.
    ctx->work.melee.rememberedWeaponId = 0;
    // The refresh follows the selection so that it works from the restored weapon.
    inventory->RefreshWeaponModifiers();
  } else if (MeleeNpcOf(ctx->owner) != nullptr) {
    GetSharedSetNpcs().RestoreDefaultWeapon(*ctx->owner);
  }
}

}  // namespace zyn
