// The status conditions on the player's inventory: what her current slot holds, whether a
// slot change is under way, and whether she can fire.

#include "game/components/inventory/InventoryComponent.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/conditions/StatusConditionSupport.h"
#include "game/player/conditions/StatusConditions.h"
#include "game/player/services/reads/PlayerStatusReads.h"

namespace zyn {

using namespace status_conditions;

namespace status_inventory {

/// The only operand kind the slot-change tests answer.
constexpr uint32_t kSlotOperandKind = 16;
constexpr int32_t kNoItemType = -1;
constexpr int32_t kItemType3 = 3;
constexpr int32_t kLastWeaponItemType = 27;
constexpr uint32_t kCombatFlagBit18 = 1u << 18;

// Null covers both a missing player and a player without an inventory, so callers need only one
// check.
InventoryComponent* InventoryOf(const StateControl* ctx) {
  const Player* player = activity::PlayerOf(ctx);
  return player != nullptr ? player->inventory : nullptr;
}

/// The item type of her current slot's item; 0 for none.
int32_t CurrentItemType(const StateControl* ctx) {
  const InventoryComponent* inventory = InventoryOf(ctx);
  if (inventory == nullptr) return 0;
  const int32_t type = inventory->GetSlotItemType(inventory->currentSlotKey);
  // Folds the "no item" value -1 into 0, the same answer as for a missing inventory. Callers can
  // then test for non-zero; a raw -1 would pass that test as an item.
  return type == kNoItemType ? 0 : type;
}

}  // namespace status_inventory

using namespace status_inventory;

// The truth is worked out on each call and handed to EdgeOfCurrent. Type 0 stops the expression
// first, so an empty slot does not count as holding a non-weapon.
bool Condition_SlotItemNotWeapon(StateControl* ctx, StateControlConditionCache* cache,
                                 const StateControlCondition* cond) {
  const int32_t type = CurrentItemType(ctx);
  const InventoryComponent* inventory = InventoryOf(ctx);
  return EdgeOfCurrent(ctx, cache, cond, type != 0 && inventory != nullptr && !inventory->HasWeaponItemOfType(type));
}

bool Condition_SlotChanging(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  if (cond->operandKind != kSlotOperandKind) return StateControl::TestBool(cond, false);
  const InventoryComponent* inventory = InventoryOf(ctx);
  // A current key of 0 does not count as changing, whatever is selected. With current 5 and
  // selected 7 the test is true; with 5 and 5, or 0 and 7, it is false.
  return StateControl::TestBool(cond, inventory != nullptr && inventory->currentSlotKey != 0 &&
                                          inventory->currentSlotKey != inventory->selectedSlotKey);
}

bool Condition_SlotChangedNow(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  if (cond->operandKind != kSlotOperandKind) return StateControl::TestBool(cond, false);
  // An exact match of two millisecond values with no tolerance: it holds only while the play clock
  // still reads the time recorded for the last slot change. One millisecond later it is false.
  return StateControl::TestBool(cond, ctx->owner != nullptr && GetPlayerStatusReads().LastSlotChangeMs(*ctx->owner) ==
                                                                   GetShellNeighbour().PlayClockMs());
}

bool Condition_ItemType3(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond,
                                [](StateControl* c, Cond) { return CurrentItemType(c) == kItemType3; });
}

bool Condition_InventoryTimerDone(StateControl* ctx, StateControlConditionCache* cache,
                                  const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond, [](StateControl* c, Cond) {
    const Player* player = activity::PlayerOf(c);
    // Zero already counts as done, so a timer that is not running passes too. A missing player
    // gives false.
    return player != nullptr && player->inventoryStateTimer <= 0.0f;
  });
}

// The pointers and the combat flag are checked before the inventory is asked, so CanFireCurrent is
// called only with bit 18 set and an inventory present.
bool Condition_CanFireCurrent(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond, [](StateControl* c, Cond) {
    const Player* player = activity::PlayerOf(c);
    return player != nullptr && player->combat != nullptr && (player->combat->flags & kCombatFlagBit18) != 0 &&
           player->inventory != nullptr && player->inventory->CanFireCurrent(false);
  });
}

bool Condition_WeaponTypeInRange(StateControl* ctx, StateControlConditionCache* cache,
                                 const StateControlCondition* cond) {
  return StateControl::TestEdge(ctx, cache, cond, [](StateControl* c, Cond) {
    const InventoryComponent* inventory = InventoryOf(c);
    // Uses the equipped weapon's type, not CurrentItemType, which would turn -1 into 0. The
    // difference matters because 0 is inside the accepted range.
    const int32_t type = inventory != nullptr ? inventory->GetEquippedWeaponItemType() : kNoItemType;
    // Both ends are included: 0 and 27 pass, while 28 and the -1 used for a missing inventory
    // fail.
    return type >= 0 && type <= kLastWeaponItemType;
  });
}

}  // namespace zyn
