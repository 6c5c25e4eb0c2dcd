/*
 * Answers conditions about the player's weapons, held item and loadouts by choosing an item for
 * the entry, reading it through PlayerWeaponReads and applying the condition's test. Two kinds of
 * false run through the code: a computed false, which the negate bit can turn, and a raw false for
 * a missing owner, inventory or item, which it mostly cannot. Helpers therefore report whether a
 * value exists apart from the value itself. The edge-tracked handlers check the owner first and
 * then pass a predicate to StateControl::TestEdge. One of those predicates also switches the
 * selected loadout, so evaluating it is not a pure read.
 */
#include "game/player/handlers/graph/WeaponInventoryConditions.h"

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/melee/HeldItem.h"
#include "game/player/services/input/PlayerControlState.h"
#include "game/player/services/reads/PlayerWeaponReads.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace weapon_conditions {

using Cache = StateControlConditionCache;
using Cond = StateControlCondition;

// Script queries on items.
constexpr uint32_t kQueryAmmo = 88;
constexpr uint32_t kQueryLoad = 89;
constexpr uint32_t kQueryLoadLimit = 90;
// Input actions of the load test.
constexpr int32_t kActionLoad = 176;
constexpr int32_t kActionSecondLoad = 189;
// The object component's flag 448 tests.
constexpr uint32_t kObjectFlag448 = 0x4000;
// The ammunition slot the loadout ammunition reads.
constexpr int32_t kAmmoSlot = 1;
// The link slot whose item's loadout decides the mode of 443 and 444.
constexpr int32_t kModeLinkSlot = 3;
// Tests 2009..2013 ask for modes 0..4.
constexpr int16_t kFirstModeTest = 2009;
constexpr int16_t kLastModeTest = 2013;
// Entry 558's record kinds, and its operand for "no item".
constexpr uint32_t kItemTypeKind = 50;
constexpr uint32_t kSlotKeyKind = 61;
constexpr int32_t kNoItemType = -1;
// An empty equipped slot reads as type 0, while a condition asks for no item with operand -1;
// Condition_CurrentItemClass maps one to the other.
constexpr int32_t kEmptySlotType = 0;
// The item type 578 and 579 ask about.
constexpr int32_t kItemType8 = 8;
// Load modes under which 431 and 432 test the load.
constexpr int32_t kLoadModeA = 0;
constexpr int32_t kLoadModeB = 4;

/// The item entries 423-448 ask about, and its link slot number q.
struct Subject {
  Instance* item = nullptr;
  // Stays 0 for a held item and for an item without a weapon.
  int32_t link = 0;
};

// These entries look only at the item in her hand; there is no fallback to the equipped weapon.
bool UsesHeldItem(int16_t entry) {
  return entry == 424 || entry == 426 || entry == 430 || entry == 437 || entry == 439 || entry == 441;
}
// Only the second weapon will do for these two; the other entries that do not use the held item
// take the equipped weapon first.
bool UsesSecondWeapon(int16_t entry) { return entry == 434 || entry == 435; }
bool NeedsInventory(int16_t entry) { return entry == 433 || entry == 434 || entry == 446; }

/// The equipped weapon, else the second one.
Instance* EquippedOrSecond(PlayerWeaponReads& reads, Instance& owner) {
  Instance* weapon = reads.EquippedWeapon(owner);
  return weapon != nullptr ? weapon : reads.SecondWeapon(owner);
}

Subject SubjectOf(PlayerWeaponReads& reads, Instance& owner, int16_t entry) {
  Subject s;
  if (UsesHeldItem(entry)) {
    s.item = GetHeldItem(&owner);
    return s;
  }
  s.item = UsesSecondWeapon(entry) ? reads.SecondWeapon(owner) : EquippedOrSecond(reads, owner);
  if (s.item != nullptr && reads.HasWeapon(*s.item)) s.link = reads.LinkSlot(*s.item);
  return s;
}

uint32_t QueryWord(Instance* item, uint32_t query) { return static_cast<uint32_t>(Instance::Query(item, query)); }
// The answer is made signed so that callers can test for 0 or less. The query gets the address of
// the local link number, which lives only for this call.
int32_t QueryWithLink(Instance* item, uint32_t query, int32_t link) {
  return static_cast<int32_t>(static_cast<uint32_t>(Instance::QueryWithData(item, query, &link)));
}

/// Entries 431 and 432: the load test of the weapon in hand or equipped.
bool LoadTest(PlayerWeaponReads& reads, Instance& owner, Instance& weapon, bool second) {
  PlayerControlRecord load;
  // Only an owner with the player flag and a readable load control can pass.
  if ((owner.flags & Instance::kPlayerFlag) == 0 || !GetPlayerControlState().Read(owner, kActionLoad, &load))
    return false;
  const int32_t secondIndex = reads.SecondLoadout(weapon);
  // `second` changes only which loadout's mode is checked; the weapon and the controls stay the
  // same.
  const int32_t k = reads.LoadoutMode(weapon, second ? secondIndex : kSelectedLoadout);
  if (k != kLoadModeA && k != kLoadModeB) return false;
  // The second action counts only when the weapon has a second loadout; the main load action
  // counts regardless.
  const bool full = load.IsDown() || (secondIndex != kNoSecondLoadout && ReadControl(owner, kActionSecondLoad).IsDown());
  return reads.TestLoadAndStamp(weapon, full);
}

/// The value entries 423-448 test; false in `*known` when the result is raw false.
bool ItemStateValue(StateControl* ctx, int16_t entry, bool* known) {
  PlayerWeaponReads& reads = GetPlayerWeaponReads();
  Instance& owner = *ctx->owner;
  *known = false;
  // Entries 442 to 444 go through LoadoutModeOf instead; here the whole range up to 445 leaves
  // `known` false.
  if (entry >= 442 && entry <= 445) return false;
  if (NeedsInventory(entry) && !reads.HasInventory(owner)) return false;
  const Subject s = SubjectOf(reads, owner, entry);
  // Without an item the result is raw false, even for the entries that ask whether something is
  // lacking.
  if (s.item == nullptr) return false;
  *known = true;
  // An item without a weapon is still a known subject. The entries that ask for missing
  // ammunition, 435 to 439, then answer true, while 428 to 432, 440 and 441 answer false.
  Instance* w = reads.HasWeapon(*s.item) ? s.item : nullptr;
  switch (entry) {
    case 423: case 424: return QueryWord(s.item, kQueryLoad) == 1;
    case 425: case 426: return QueryWithLink(s.item, kQueryLoad, s.link) == 0;
    // Compared as unsigned words: a load of 6 with a limit of 6 holds, 5 does not.
    case 427: return QueryWord(s.item, kQueryLoad) >= QueryWord(s.item, kQueryLoadLimit);
    case 428: case 430: return w != nullptr && reads.TestReadyFlags(*w);
    case 429: return w != nullptr && reads.TestNetworkReady(*w);
    case 431: case 432: return w != nullptr && LoadTest(reads, owner, *w, entry == 432);
    case 433: return !reads.CanSupplySlotWeapon(owner, false);
    case 434: return !reads.CanSupplySlotWeapon(owner, true);
    case 435: case 436: case 437:
      // Holds only when both sources are empty: an item that answers 0 with 12 rounds in the
      // inventory gives false. The inventory is counted only after the item's own answer is 0 or
      // less.
      return w == nullptr ||
             (QueryWithLink(s.item, kQueryAmmo, s.link) <= 0 && reads.CountInventoryAmmo(*w, s.link) <= 0);
    case 438: case 439: return w == nullptr || reads.CountLoadoutAmmo(*w, kAmmoSlot, s.link) <= 0;
    case 440: case 441: return w != nullptr && reads.LoadoutAmmoValue(*w, kAmmoSlot) == 0;
    case 446: return reads.CanUseItem(owner, *s.item);
    case 447: {
      // A missing member makes the result raw false; a member whose requirements are not met is an
      // ordinary false that can be negated.
      const MemberRequirements r = reads.Requirements(*s.item);
      *known = r != MemberRequirements::kNoMember;
      return r == MemberRequirements::kMet;
    }
    case 448: {
      const ObjectComponent* object = GetObjectComponent(s.item);
      return object != nullptr && (object->stateFlags & kObjectFlag448) != 0;
    }
    // Takes back the `known` set above, so an entry without a case ends in raw false.
    default: *known = false; return false;
  }
}

/// The mode of entries 442-444; false when the result is raw false.
bool LoadoutModeOf(StateControl* ctx, int16_t entry, int32_t* mode) {
  PlayerWeaponReads& reads = GetPlayerWeaponReads();
  Instance& owner = *ctx->owner;
  Instance* item = nullptr;
  // The held item needs no inventory, unlike the weapon of entries 442 and 443.
  if (entry == 444) {
    item = GetHeldItem(&owner);
  } else {
    if (!reads.HasInventory(owner)) return false;
    item = EquippedOrSecond(reads, owner);
  }
  *mode = 0;
  // No item or no weapon still counts as mode 0, so test 2009 holds for it.
  if (item == nullptr || !reads.HasWeapon(*item)) return true;
  if (entry == 442) {
    *mode = reads.LoadoutMode(*item, kSelectedLoadout);
    return true;
  }
  switch (reads.LinkSlotOf(*item, kModeLinkSlot)) {
    // An empty link slot has no mode at all, so the negate bit cannot make the condition true.
    case LinkSlotState::kEmpty: return false;
    case LinkSlotState::kFilled: {
      // A filled slot passes the question to the linked item's selected loadout; a linked item
      // without a weapon reads as mode 0.
      Instance* linked = reads.LinkSlotItem(*item, kModeLinkSlot);
      *mode = linked != nullptr && reads.HasWeapon(*linked) ? reads.LoadoutMode(*linked, kSelectedLoadout) : 0;
      return true;
    }
    // For the remaining slot states the item's own second loadout decides.
    default: *mode = reads.LoadoutMode(*item, reads.SecondLoadout(*item)); return true;
  }
}

/// The equipped weapon r and the reads, when the owner has an inventory and r a weapon.
Instance* EquippedWeaponOf(StateControl* ctx) {
  // Unlike EquippedOrSecond this never falls back to the second weapon, so its callers answer for
  // the equipped one or not at all.
  PlayerWeaponReads& reads = GetPlayerWeaponReads();
  if (!reads.HasInventory(*ctx->owner)) return nullptr;
  Instance* r = reads.EquippedWeapon(*ctx->owner);
  return r != nullptr && reads.HasWeapon(*r) ? r : nullptr;
}

/// The weapon can be used but not supplied by the inventory.
bool UsableButUnsupplied(PlayerWeaponReads& reads, Instance& owner, Instance& r) {
  return reads.CanUseWeapon(owner, r) && !reads.CanSupplyWeapon(owner, r);
}

// The unused condition parameter gives the predicate the form TestEdge takes. It and the
// predicates below dereference the owner unchecked; their handlers must test it first.
bool ItemType8Ready(StateControl* ctx, const Cond*) {
  return GetPlayerWeaponReads().IsItemTypeInState3(*ctx->owner, kItemType8);
}
bool ItemType8Burning(StateControl* ctx, const Cond*) {
  PlayerWeaponReads& reads = GetPlayerWeaponReads();
  Instance* item = reads.FindItemOfType(*ctx->owner, kItemType8);
  return item != nullptr && reads.IsBurning(*item);
}
bool EquippedWeaponReady(StateControl* ctx, const Cond*) {
  return GetPlayerWeaponReads().IsEquippedWeaponInState3(*ctx->owner);
}
bool NoWeaponOfEquippedType(StateControl* ctx, const Cond*) {
  PlayerWeaponReads& reads = GetPlayerWeaponReads();
  Instance& owner = *ctx->owner;
  if (!reads.HasInventory(owner)) return false;
  const int32_t type = reads.EquippedSlotItemType(owner);
  // Type -1 answers true without a search, since there is no type to look for.
  return type == kNoItemType || !reads.HasWeaponItemOfType(owner, type);
}

bool RunDryAlternative(StateControl* ctx, const Cond*) {
  PlayerWeaponReads& reads = GetPlayerWeaponReads();
  Instance* r = EquippedWeaponOf(ctx);
  if (r == nullptr) return false;
  // With the link flag set, the linked item is judged in place of the equipped weapon; if the slot
  // yields none, the weapon itself is kept.
  if (reads.LinkFlag(*r)) {
    if (Instance* linked = reads.LinkSlotItem(*r, reads.LinkSlot(*r))) r = linked;
  }
  if (!UsableButUnsupplied(reads, *ctx->owner, *r)) return false;
  constexpr uint8_t kAnyAmmoRequest[3] = {1, 0, 0};
  // The item found only proves that an alternative exists; it is not equipped here.
  return reads.FindSuppliableItem(*ctx->owner, kAnyAmmoRequest) != nullptr;
}

bool NextUsableLoadout(StateControl* ctx, const Cond*) {
  PlayerWeaponReads& reads = GetPlayerWeaponReads();
  Instance* r = EquippedWeaponOf(ctx);
  if (r == nullptr) return false;
  const int32_t a = reads.SelectedLoadout(*r);
  const bool c = UsableButUnsupplied(reads, *ctx->owner, *r);
  // The search goes on when the weapon is usable but unsupplied, or when its selected loadout
  // cannot be used.
  if (!c && reads.IsLoadoutUsable(*r, a, false, false)) return false;  // the current entry serves
  const int32_t n = reads.LoadoutCount(*r);
  // With one loadout there is nothing to switch to; a count of 0 must also stop here, before the
  // modulo by n.
  if (n <= 1) return false;
  for (int32_t i = 0; i < n; ++i) {
    // Visits the loadouts after the current one and wraps: a = 2 and n = 4 give 3, 0, 1 and then
    // 2, which is skipped. Adding n keeps the index in range should a be negative.
    const int32_t d = ((a + i + 1) % n + n) % n;
    if (d == a) continue;
    if (reads.IsLoadoutUsable(*r, d, true, c) && reads.HasLoadoutAmmo(*r, d)) {
      // The first fit is selected at once, so a second evaluation would start from the new loadout
      // and could answer differently.
      reads.SelectLoadout(*r, d, false);
      return true;
    }
  }
  return false;
}

/// The weapon of 671 and 672: her current weapon, which is her inventory's equipped weapon
/// (for another owner the equipped weapon too).
Instance* CurrentWeapon(StateControl* ctx) { return EquippedWeaponOf(ctx); }

}  // namespace weapon_conditions

namespace wpc = weapon_conditions;

bool Condition_WeaponItemState(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  if (ctx->owner == nullptr) return false;
  bool known = false;
  const bool value = wpc::ItemStateValue(ctx, cond->entryId, &known);
  // TestBool, and with it the negate bit, is reached only for a known value.
  return known && StateControl::TestBool(cond, value);
}

bool Condition_WeaponLoadoutMode(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  int32_t mode = 0;
  if (ctx->owner == nullptr || !wpc::LoadoutModeOf(ctx, cond->entryId, &mode)) return false;
  const int16_t test = cond->Selector();
  // Test 2011 holds for mode 2. A test outside 2009 to 2013 never holds, so its negated form is
  // true.
  const bool holds = test >= wpc::kFirstModeTest && test <= wpc::kLastModeTest && mode == test - wpc::kFirstModeTest;
  return cond->Negate(holds);
}

bool Condition_WeaponHasSecondLoadout(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  if (ctx->owner == nullptr) return false;
  PlayerWeaponReads& reads = GetPlayerWeaponReads();
  if (!reads.HasInventory(*ctx->owner)) return false;
  Instance* weapon = wpc::EquippedOrSecond(reads, *ctx->owner);
  // These early exits are raw false: the negated condition does not hold for a player without a
  // weapon.
  if (weapon == nullptr || !reads.HasWeapon(*weapon)) return false;
  return StateControl::TestBool(cond, reads.SecondLoadout(*weapon) != kNoSecondLoadout);
}

bool Condition_CurrentItemClass(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  // A missing owner counts as no match here and is negated, where the other handlers mostly return
  // a plain false.
  if (ctx->owner == nullptr) return cond->Negate(false);
  PlayerWeaponReads& reads = GetPlayerWeaponReads();
  Instance& owner = *ctx->owner;
  bool holds = false;
  if (cond->operandKind == wpc::kItemTypeKind) {
    const int32_t n = StateControlCondition::OperandInt(cond, ctx);
    const Player* player = activity::PlayerOf(ctx);
    Instance* portable = player != nullptr ? player->GetCarriedPortable() : nullptr;
    if (n == wpc::kNoItemType) {
      // No item means both an empty equipped slot and no carried portable.
      holds = portable == nullptr && reads.EquippedSlotItemType(owner) == wpc::kEmptySlotType;
    } else {
      // Either source may match. A portable without a weapon is passed over, and the equipped slot
      // can still answer.
      holds = (portable != nullptr && reads.HasWeapon(*portable) && reads.DefinitionItemType(*portable) == n) ||
              reads.EquippedSlotItemType(owner) == n;
    }
  } else if (cond->operandKind == wpc::kSlotKeyKind) {
    const uint32_t k = cond->operand;
    // Key 0 asks for an empty slot, which is told by item type 0 rather than by comparing keys.
    holds = k != 0 ? reads.EquippedSlotKey(owner) == k : reads.EquippedSlotItemType(owner) == wpc::kEmptySlotType;
  }
  // A record of any other kind leaves `holds` false, so its negated form is true.
  return cond->Negate(holds);
}

bool Condition_ItemType8Ready(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  // The owner test guards the predicate; without an owner TestEdge is not called, so no sample is
  // taken.
  return ctx->owner != nullptr && StateControl::TestEdge(ctx, cache, cond, &wpc::ItemType8Ready);
}
bool Condition_ItemType8Burning(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  return ctx->owner != nullptr && StateControl::TestEdge(ctx, cache, cond, &wpc::ItemType8Burning);
}
bool Condition_EquippedWeaponReady(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  return ctx->owner != nullptr && StateControl::TestEdge(ctx, cache, cond, &wpc::EquippedWeaponReady);
}
bool Condition_NoWeaponOfEquippedType(StateControl* ctx, StateControlConditionCache* cache,
                                      const StateControlCondition* cond) {
  return ctx->owner != nullptr && StateControl::TestEdge(ctx, cache, cond, &wpc::NoWeaponOfEquippedType);
}
bool Condition_RunDryAlternative(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  return ctx->owner != nullptr && StateControl::TestEdge(ctx, cache, cond, &wpc::RunDryAlternative);
}
bool Condition_NextUsableLoadout(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  // Checking this condition can change the equipped weapon's selected loadout, through
  // SelectLoadout in the predicate.
  return ctx->owner != nullptr && StateControl::TestEdge(ctx, cache, cond, &wpc::NextUsableLoadout);
}

bool Condition_SelectedLoadoutIs(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  Instance* weapon = ctx->owner != nullptr ? wpc::CurrentWeapon(ctx) : nullptr;
  PlayerWeaponReads& reads = GetPlayerWeaponReads();
  uint32_t id = 0;
  // The null test comes first because the identifier read dereferences the weapon. A loadout
  // without an identifier gives raw false.
  if (weapon == nullptr || !reads.LoadoutIdentifier(*weapon, reads.SelectedLoadout(*weapon), &id)) return false;
  return cond->Negate(id == cond->operand);
}

bool Condition_SelectedLoadoutInUse(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  Instance* weapon = ctx->owner != nullptr ? wpc::CurrentWeapon(ctx) : nullptr;
  // No weapon counts as not in use, so the negate bit alone decides; an identifier that cannot be
  // read, below, is raw false instead.
  if (weapon == nullptr) return cond->Negated();
  PlayerWeaponReads& reads = GetPlayerWeaponReads();
  uint32_t selected = 0, inUse = 0;
  if (!reads.LoadoutIdentifier(*weapon, reads.SelectedLoadout(*weapon), &selected) ||
      !reads.InUseIdentifier(*weapon, &inUse))
    return false;
  return cond->Negate(selected == inUse);
}

}  // namespace zyn
