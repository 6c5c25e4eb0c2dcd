// The player's weapon-slot and trait conditions.

#include "engine/instance/Instance.h"
#include "game/components/Traits.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/conditions/CombatConditions.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace combat_slot_cond {

// One handler serves these three entries and tells them apart by the entry number in the record,
// so the numbers must match the ones the handler is bound to.
constexpr int16_t kEntryEither = 559, kEntryEquipped = 560, kEntrySelected = 561;
/// Operand kinds of entry 562: an item type, or a slot key given raw.
constexpr uint32_t kOperandItemType = 50;
constexpr uint32_t kOperandSlotKey = 61;

// The result is null without a player or without her inventory, so each caller tests it before
// use.
const InventoryComponent* InventoryOf(const StateControl* ctx) {
  const Player* player = activity::PlayerOf(ctx);
  return player != nullptr ? player->inventory : nullptr;
}

}  // namespace combat_slot_cond

// Entry 559 accepts either lookup, 560 only the equipped item and 561 only the current one.
bool Condition_FlaggedItem(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const InventoryComponent* inventory = combat_slot_cond::InventoryOf(ctx);
  const int16_t entry = cond->HandlerEntry();
  if (entry != combat_slot_cond::kEntryEither && entry != combat_slot_cond::kEntryEquipped &&
      entry != combat_slot_cond::kEntrySelected) {
    return StateControl::TestBool(cond, false);
  }
  // The entry is tested before the lookup, so an excluded lookup is not made: for entry 561 this
  // stays false even with a flagged item equipped, and the answer rests on the current item alone.
  const bool equipped = inventory != nullptr && entry != combat_slot_cond::kEntrySelected &&
                        inventory->GetEquippedFlaggedItem() != nullptr;
  const bool selected = inventory != nullptr && entry != combat_slot_cond::kEntryEquipped &&
                        inventory->GetCurrentFlaggedItem() != nullptr;
  return StateControl::TestBool(cond, equipped || selected);
}

bool Condition_SelectedSlot(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  // Another operand kind fails before the negate flag is applied, so a negated record fails too.
  if (cond->operandKind != combat_slot_cond::kOperandItemType && cond->operandKind != combat_slot_cond::kOperandSlotKey)
    return false;
  const InventoryComponent* inventory = combat_slot_cond::InventoryOf(ctx);
  bool v = false;
  // Without an inventory the value stays false, which a negated record then turns into a pass.
  if (inventory != nullptr) {
    // The item type goes through OperandInt, which takes the context to resolve the operand, while
    // the slot key is compared with the operand word as it stands in the record.
    v = cond->operandKind == combat_slot_cond::kOperandItemType
            ? StateControlCondition::OperandInt(cond, ctx) == inventory->GetCurrentSlotItemType()
            : cond->operand == inventory->selectedSlotKey;
  }
  return cond->Negate(v);
}

bool Condition_HasTrait(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  // A missing player does not end the test here: only a player whose control kind is not local
  // takes the early answer, and everything else goes on to the trait lookup on the owner.
  const Player* player = activity::PlayerOf(ctx);
  // A remote player's traits are not known here: her own machine decided already.
  if (player != nullptr && player->controlKind != Player::kControlLocal) return cond->Negate(true);
  return cond->Negate(
      CharacterHasTrait(ctx->owner, static_cast<uint32_t>(StateControlCondition::OperandInt(cond, ctx))));
}

}  // namespace zyn
