// The shared-set conditions on the item the owner holds (its weapon, its use record, whether
// it may be used) and on its inventory (an item looked up by type or slot, the handle table
// and the flag byte), and the on-set handler that writes that flag byte.

#include "engine/instance/Instance.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/InventoryMemberComponent.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/melee/HeldItem.h"
#include "game/player/melee/MeleeCharacters.h"
#include "game/player/melee/conditions/SharedConditions.h"
#include "game/player/services/objects/HeldItemInteractions.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace item_conditions {


/// The integer entry that holds the key a held item is used with, and its default.
constexpr int16_t kEntryUseKey = 105;
constexpr int32_t kDefaultUseKey = 7;
/// Condition record kinds: an item type, a slot key, a handle-table index.
constexpr uint32_t kItemTypeKind = 50;
constexpr uint32_t kSlotKeyKind = 61;
// Only Condition_InventoryHandleFree accepts this kind. LookedUpItem answers null for it, so the
// item lookups treat such a record as naming no item.
constexpr uint32_t kHandleIndexKind = 52;

InventoryComponent* InventoryOf(const StateControl* ctx) { return FindInventoryComponent(ctx->owner); }

/// The item entries 555-557 look up: by item type (kind 50) or slot key (kind 61).
Instance* LookedUpItem(const StateControl* ctx, const StateControlCondition* cond) {
  const InventoryComponent* inventory = InventoryOf(ctx);
  if (inventory == nullptr) return nullptr;
  const int32_t operand = StateControlCondition::OperandInt(cond, ctx);
  if (cond->operandKind == kItemTypeKind) return inventory->FindItemInstanceOfType(operand);
  // The signed operand is reinterpreted as an unsigned key, so -1 would be looked up as
  // 4294967295.
  if (cond->operandKind == kSlotKeyKind) return inventory->GetSlotInstance(static_cast<uint32_t>(operand));
  // Callers treat this null differently: Condition_InventoryFindsItem still applies the negate bit
  // to it, while the usable and stowed tests return false before any negation.
  return nullptr;
}

/// The held item and, for a player, its use record; false (no test applied) without them.
struct HeldUse {
  Instance* item;
  const HeldItemUse* use;
};
// Both fields are written before the check, so after a false return one of them may still be valid
// and the other null. Callers read the struct only after a true return.
bool ReadHeldUse(StateControl* ctx, HeldUse* out) {
  out->item = GetHeldItem(ctx->owner);
  out->use = GetHeldItemUseRecord(ctx->owner);
  return out->item != nullptr && out->use != nullptr;
}

}  // namespace item_conditions

namespace itc = item_conditions;

// Empty hands fail outright, whatever the record's test asks. Only an item without a weapon
// component reaches TestBool as false.
bool Condition_HeldItemIsWeapon(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const Instance* item = GetHeldItem(ctx->owner);
  return item != nullptr && StateControl::TestBool(cond, FindWeaponComponent(item) != nullptr);
}

bool Condition_HeldItemFlag400(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const Instance* item = GetHeldItem(ctx->owner);
  return item != nullptr && StateControl::TestBool(cond, (item->flags & Instance::kPlayerFlag) != 0);
}

bool Condition_HeldItemUseKey(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  itc::HeldUse held;
  // `held` is uninitialised until ReadHeldUse runs. The player check may skip that call, which is
  // fine only because this path returns at once.
  if (MeleePlayerOf(ctx->owner) == nullptr || !itc::ReadHeldUse(ctx, &held)) return false;
  const auto key = static_cast<uint32_t>(StateControlCondition::OperandInt(cond, ctx));
  bool listed = false;
  // A null key array counts as an empty list, and the result still goes through the record's test.
  // `listed` stays true once set: keys 3, 7, 9 against operand 7 give false, true, true.
  for (uint32_t i = 0; i < held.use->keyCount && held.use->keys != nullptr; ++i) listed = listed || held.use->keys[i] == key;
  return StateControl::TestBool(cond, listed);
}

bool Condition_HeldItemUseFree(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  // This check must stay ahead of the player check. An owner with empty hands fails outright,
  // while a non-player holding something is tested as "not free" on the next line.
  if (GetHeldItem(ctx->owner) == nullptr) return false;
  if (MeleePlayerOf(ctx->owner) == nullptr) return StateControl::TestBool(cond, false);
  const HeldItemUse* use = GetHeldItemUseRecord(ctx->owner);
  if (use == nullptr) return false;
  // Two states count as free. Any other state is passed to the test as false rather than ending
  // the condition early.
  return StateControl::TestBool(cond, use->state == HeldItemUse::kStateIdle || use->state == HeldItemUse::kStateReady);
}

bool Condition_HeldItemUseMode(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  itc::HeldUse held;
  // Unlike Condition_HeldItemUseKey, there is no separate player check here; a missing use record
  // is enough to fail.
  if (!itc::ReadHeldUse(ctx, &held)) return false;
  return StateControl::TestBool(cond, held.use->mode == HeldItemUse::kModeOne || held.use->mode == HeldItemUse::kModeTwo);
}

bool Condition_HeldItemCanInteract(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  Instance* item = GetHeldItem(ctx->owner);
  if (item == nullptr) return false;
  const HeldItemUse* use = GetHeldItemUseRecord(ctx->owner);
  // A missing use record does not return early here, as it does in Condition_HeldItemUseFree; it
  // only makes `allowed` false, which is then tested. The order of the operands guards the
  // dereference of `use`, and entry 105 is read only once both checks pass.
  const bool allowed = MeleePlayerOf(ctx->owner) != nullptr && use != nullptr &&
                       GetHeldItemInteractions().CanInteract(*ctx->owner, *item, *use,
                                                             activity::ReadInt(ctx, itc::kEntryUseKey, itc::kDefaultUseKey));
  return StateControl::TestBool(cond, allowed);
}

bool Condition_HeldItemUseFlag(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  if (GetHeldItem(ctx->owner) == nullptr) return false;
  if (MeleePlayerOf(ctx->owner) == nullptr) return StateControl::TestBool(cond, false);
  const HeldItemUse* use = GetHeldItemUseRecord(ctx->owner);
  // A non-player has already been tested as "flag clear" above, but a player without a use record
  // fails whatever the test.
  return use != nullptr && StateControl::TestBool(cond, (use->flags & HeldItemUse::kFlagBit1) != 0);
}

bool Condition_InventoryCanUseItem(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const Instance* item = itc::LookedUpItem(ctx, cond);
  // The second inventory lookup needs no null check: LookedUpItem returns an item only when the
  // same owner's inventory was found. Keep the item check first, since the dereference depends on
  // it.
  return item != nullptr && cond->Negate(itc::InventoryOf(ctx)->IsInstanceUsable(item));
}

bool Condition_InventoryFindsItem(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  // No inventory, an unhandled operand kind and a failed search all read as "not found", so a
  // negated record holds in each of these cases.
  return cond->Negate(itc::LookedUpItem(ctx, cond) != nullptr);
}

bool Condition_InventoryItemStowed(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const Instance* item = itc::LookedUpItem(ctx, cond);
  if (item == nullptr) return false;
  const InventoryMemberComponent* member = FindInventoryMemberComponent(item);
  // An item without a member component counts as not stowed, so it satisfies a negated record. An
  // item that was not found has already failed above.
  return cond->Negate(member != nullptr && member->state == MemberState::kStowed);
}

bool Condition_InventoryFlagByte(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const InventoryComponent* inventory = itc::InventoryOf(ctx);
  // Any non-zero byte counts as set, not just 1. Without an inventory the test is not applied.
  return inventory != nullptr && StateControl::TestBool(cond, inventory->stateFlagByte != 0);
}

bool Condition_InventoryHandleFree(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  // An index outside the handle table reads as not found.
  const InventoryComponent* inventory = itc::InventoryOf(ctx);
  // The operand is used as it stands in the record, not resolved through OperandInt as in
  // LookedUpItem. The kind is checked first so that a type or slot key is not taken for a table
  // index.
  const bool free = cond->operandKind == itc::kHandleIndexKind && inventory != nullptr &&
                    inventory->CanCarry(cond->operand, ctx->owner->handle);
  // The negate bit covers the failure cases too: with a wrong kind or no inventory, a negated
  // record holds.
  return cond->Negate(free);
}

void OnSet_InventoryFlagByte(StateControl* ctx, const StateControlValue* value) {
  InventoryComponent* inventory = itc::InventoryOf(ctx);
  // A null value, a keep value or an owner without an inventory leaves the byte as it was.
  if (value == nullptr || value->type == StateControlValue::kKeep || inventory == nullptr) return;
  // Only the low eight bits are kept: 0x1FF stores 0xFF, while 0x100 stores 0, which
  // Condition_InventoryFlagByte then reads as clear.
  inventory->stateFlagByte = static_cast<uint8_t>(value->payload & 0xFF);
}

}  // namespace zyn
