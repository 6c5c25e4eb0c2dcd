/*
 * Answers state machine conditions about the object the player carries and picks the weapon
 * component a state works with. Each condition looks the carried object up again, turns its
 * question into a predicate that is false when nothing is carried, and lets TruthTest apply the
 * test number and the negate bit. The held path condition differs: while something is carried it
 * goes through the edge tracker, which works with the condition cache.
 */
#include "game/player/handlers/CarriedObjects.h"

#include "engine/collision/CollisionWorld.h"
#include "engine/instance/Instance.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/services/reads/PlayerCarryReads.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace carried_objects {

constexpr int32_t kPortableKind2 = 2;
constexpr int32_t kItemType3 = 3;
/// The property that allows the held path at all.
constexpr int16_t kHeldPathProperty = 585;
/// The collision of the held-path ray.
constexpr uint32_t kHeldPathMask = 0x2418C7;
/// The current state's property that asks for the linked item's weapon, and its value.
constexpr int16_t kLinkedWeaponProperty = 91;
constexpr int32_t kLinkedWeaponValue = 3;

Instance* CarriedPortableOf(const StateControl* ctx) {
  const Player* player = activity::PlayerOf(ctx);
  return player != nullptr ? player->GetCarriedPortable() : nullptr;
}

/// Test 0: the predicate is false; 1: it is true; others false. Then the negate bit.
bool TruthTest(const StateControlCondition* cond, bool predicate) {
  const int16_t test = cond->Selector();
  // A test number other than 0 or 1 is false before the negate bit, so a negated condition with
  // such a number holds whatever is carried.
  const bool answer = test == 0 ? !predicate : test == 1 ? predicate : false;
  return cond->Negate(answer);
}

}  // namespace carried_objects

using namespace carried_objects;

// The own kind word is read only when the object has no portable data; data that is present
// decides even if its kind differs from that word.
int32_t CarriedPortableKind(const Instance& carried) {
  PlayerCarryReads& reads = GetPlayerCarryReads();
  CarriedPortableData data;
  return reads.PortableData(carried, &data) ? data.kind : reads.OwnKindWord(carried);
}

bool Carry_HasPortable(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  return TruthTest(cond, CarriedPortableOf(ctx) != nullptr);
}

// Test 0 also holds when she carries nothing, since the predicate is false then too.
bool Carry_IsPortableKind2(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const Instance* carried = CarriedPortableOf(ctx);
  return TruthTest(cond, carried != nullptr && CarriedPortableKind(*carried) == kPortableKind2);
}

bool Carry_HeldPathClearPredicate(StateControl* ctx, const StateControlCondition*) {
  uint8_t allowed = 0;
  if (!ctx->GetPropertyBool(kHeldPathProperty, &allowed) || allowed == 0) return false;
  Instance* carried = CarriedPortableOf(ctx);
  if (carried == nullptr) return false;
  CarriedPortableData data;
  // An object without portable data has no held point to cast from, so its path counts as clear
  // without a ray.
  if (!GetPlayerCarryReads().PortableData(*carried, &data)) return true;
  if ((data.flagWord & CarriedPortableData::kHeldPathTested) == 0) return false;
  // Casting past her keeps her and what hangs from her (the carried object itself) out of it.
  SimpleRayHit hit;
  return !RayCastGameWorld(kHeldPathMask, data.heldPoint, carried->position, &hit, ctx->owner);
}

bool Carry_IsHeldPathClear(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  // Nothing carried bypasses the edge tracker and leaves the cache alone; test 0 then holds, while
  // tests 2 and 3 are false before the negate bit.
  if (CarriedPortableOf(ctx) == nullptr) return TruthTest(cond, false);
  return StateControl::TestEdge(ctx, cache, cond, &Carry_HeldPathClearPredicate);
}

bool Carry_HasPortableFlag(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const Instance* carried = CarriedPortableOf(ctx);
  CarriedPortableData data;
  // The order of the operands matters: the flag is read only after PortableData has reported
  // success.
  return TruthTest(cond, carried != nullptr && GetPlayerCarryReads().PortableData(*carried, &data) && data.flag != 0);
}

bool Carry_IsWeapon(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const Instance* carried = CarriedPortableOf(ctx);
  return TruthTest(cond, carried != nullptr && FindWeaponComponent(carried) != nullptr);
}

bool Carry_IsItemType3Weapon(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const Instance* carried = CarriedPortableOf(ctx);
  const WeaponComponent* weapon = carried != nullptr ? FindWeaponComponent(carried) : nullptr;
  return TruthTest(cond, weapon != nullptr && ItemKindOf(weapon->instance) == kItemType3);
}

WeaponComponent* GetActiveWeaponComponent(const Instance* instance, const StateControl* ctx) {
  if (instance == nullptr) return nullptr;
  WeaponComponent* own = FindWeaponComponent(instance);
  // Without a state control there is no current state to ask, so the instance's own component is
  // the answer.
  if (own == nullptr || (ctx == nullptr || !ctx->CurrentStateListsValue(kLinkedWeaponProperty, kLinkedWeaponValue))) return own;
  const Instance* linked = GetPlayerCarryReads().LinkedItem(*own);
  // A linked item that resolves but has no weapon component gives null rather than the own
  // component, so callers have to expect null even for an armed instance.
  return linked != nullptr ? FindWeaponComponent(linked) : own;
}

}  // namespace zyn
