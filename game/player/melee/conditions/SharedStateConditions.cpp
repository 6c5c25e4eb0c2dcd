// The shared-set conditions on the owner's own state: its game-flag word, properties, last
// damage, replicated player object, opponent side, ragdoll, object type and the game mode;
// and the on-set handler that masks the proxies chained to the owner's.

#include <cmath>

#include "engine/instance/InstanceArray.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/components/BallisticComponent.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/components/neighbours/InventoryGameServices.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"
#include "game/physics/components/RagdollComponent.h"
#include "game/physics/components/RagdollComponentArray.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/melee/MeleeCharacters.h"
#include "game/player/melee/conditions/SharedConditions.h"
#include "game/player/services/network/MeleeNetwork.h"
#include "game/player/services/objects/MeleeNpcs.h"
#include "game/player/statecontrol/StateControl.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace shared_conditions {

bool InlineBoolTest(const StateControlCondition* cond, bool v) {
  const int16_t selector = cond->Selector();
  // A selector other than 0 or 1 yields false before the negation, so a negated record with
  // selector 7 is true whatever v is.
  return cond->Negate(selector == 0 ? !v : selector == 1 && v);
}

}  // namespace shared_conditions

namespace shared_state {

constexpr uint32_t kGameFlagBit1 = 0x2;
constexpr int16_t kEntryBoolFlag = 341;
constexpr int16_t kEntryFallAngle = 692;
constexpr float kDefaultFallAngle = 90.0f;
// About 0.000061. A velocity below this on all three axes has no usable direction.
constexpr float kNearZero = 1.0f / 16384.0f;
constexpr int16_t kEntryCompared = 469;
/// The player tuning float of her opponent cone, and an NPC's property of it.
constexpr uint32_t kTuningOpponentCone = 1352;
constexpr int16_t kEntryOpponentCone = 290;
constexpr float kDefaultNpcCone = 2.5f;
/// Bit 5 of the object component's flag word: the opponent is out of the fight.
constexpr uint32_t kOpponentOut = 0x20;
/// The side values of entry 551 and its tests.
constexpr uint32_t kSideAhead = 2000;
constexpr uint32_t kSideFirst = 2001;
constexpr uint32_t kSideSecond = 2002;
/// The mask the player's set-up stores for entry 614 (bit n - 1 answers operand n).
constexpr uint64_t kSetupMask = 0x0000000Bd2179201ull;
constexpr uint32_t kSetupMaskBits = 64;
constexpr uint32_t kGameModeKind = 70;
constexpr int16_t kGameModeEntry = 667;
constexpr uint32_t kChainedMaskBit = 2;

/// The mapped entry of the property view.
struct ViewedEntry {
  // `asked` is the entry a condition record is bound under; `property` is the entry whose value
  // answers it.
  int16_t asked;
  int16_t property;
};
// The mapping is applied once and not followed further: 658 reads property 669 itself, although
// 669 as an asked entry reads 694. Keep the asked ids unique, since the scan in
// Condition_PropertyView runs to the end and a later duplicate would win.
constexpr ViewedEntry kPropertyView[] = {
    {219, 471}, {363, 470}, {365, 468}, {373, 467}, {374, 472}, {408, 424}, {641, 486}, {642, 490}, {645, 481},
    {658, 669}, {659, 675}, {662, 677}, {664, 679}, {665, 680}, {668, 693}, {669, 694}, {670, 695},
};

// The compared value comes from `control`, while the operand is resolved against `operandOwner`,
// so another character's entry can be held against the asking control's operand. A control without
// entry 469 gives false even when the operand is 0.
bool EntryIntEquals(const StateControl* control, const StateControlCondition* cond, const StateControl* operandOwner) {
  int32_t value = 0;
  return control->GetPropertyInt(kEntryCompared, &value) &&
         value == StateControlCondition::OperandInt(cond, operandOwner);
}

/// The instance the owner's last damage names as target, else its source; null without.
Instance* LastDamageOrigin(const Instance* owner) {
  const HealthComponent* health = FindHealthComponent(owner);
  if (health == nullptr) return nullptr;
  // The source is tried only when the target handle yields no instance, so null means no health
  // component or two handles that lead nowhere.
  Instance* target = GetInstance(health->lastDamage.target);
  return target != nullptr ? target : GetInstance(health->lastDamage.source);
}

/// The side of the opponent (entry 551's steps 1-4); false when there is nothing to measure.
bool OpponentSide(StateControl* ctx, uint32_t* side) {
  Instance* owner = ctx->owner;
  Instance* opponent = nullptr;
  float cone = 0.0f;
  // A player takes her opponent from her combat sense and the cone from tuning; an NPC asks the
  // NPC service and reads its own entry 290. `side` is written only on the path that returns true.
  if (Player* player = MeleePlayerOf(owner)) {
    opponent = player->combat != nullptr ? player->combat->GetSenseTarget(PlayerCombat::kMeleeSense) : nullptr;
    cone = activity::TuningFloat(*player, kTuningOpponentCone);
  } else if (MeleeNpcOf(owner) != nullptr) {
    opponent = GetMeleeNpcs().AttackTarget(*owner);
    cone = activity::ReadFloat(ctx, kEntryOpponentCone, kDefaultNpcCone);
  } else {
    return false;
  }
  if (opponent == nullptr) return false;
  const ObjectComponent* object = GetObjectComponent(opponent);
  // An opponent without an object component is still measured; only the set flag bit turns it
  // away.
  if (object != nullptr && (object->stateFlags & kOpponentOut) != 0) return false;
  // This equals the sine of half the cone. A cone of 60 degrees gives cos(60) = 0.5, and the NPC
  // default of 2.5 gives about 0.022, which leaves a very narrow middle zone.
  const float c = Cos((90.0f - cone * 0.5f) * kRadiansPerDegree);
  // The height difference stays in the vector, so for an upright owner an opponent far above or
  // below has a smaller sideways share and tends towards kSideAhead.
  Vector3 u = activity::Sub(opponent->position, owner->position);
  u.Normalize();
  const Vector3 left = activity::Negate(activity::RightOf(*owner));
  // The opponent's sideways share, positive to the owner's left. With c = 0.5, l = 0.7 gives
  // kSideSecond, l = -0.7 gives kSideFirst and l = 0.2 gives kSideAhead. Front and back are not
  // told apart, because only the sideways axis is measured.
  const float l = u.x * left.x + u.y * left.y + u.z * left.z;
  *side = l < -c ? kSideFirst : l > c ? kSideSecond : kSideAhead;
  return true;
}

}  // namespace shared_state

namespace ssc = shared_state;

bool Condition_GameFlagBit1(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const GameFlagComponent* flags = ctx->owner != nullptr ? ctx->owner->gameFlags : nullptr;
  return shared_conditions::InlineBoolTest(cond, (GameFlagComponent::GetFlags(flags) & ssc::kGameFlagBit1) != 0);
}

bool Condition_Entry341Bool(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  return shared_conditions::InlineBoolTest(cond, activity::ReadBool(ctx, ssc::kEntryBoolFlag, false));
}

bool Condition_FallingWithinAngle(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const auto* ballistic = ctx->owner != nullptr ? static_cast<const BallisticComponent*>(ctx->owner->ballistic) : nullptr;
  bool down = false;
  if (ballistic != nullptr) {
    Vector3 d = ballistic->velocity;
    // A body at rest is not normalised and answers "not falling". The angle entry is read only for
    // a moving one.
    if (std::fabs(d.x) >= ssc::kNearZero || std::fabs(d.y) >= ssc::kNearZero || std::fabs(d.z) >= ssc::kNearZero) {
      d.Normalize();
      const float angle = activity::ReadFloat(ctx, ssc::kEntryFallAngle, ssc::kDefaultFallAngle);
      // For a unit vector, -d.z is the cosine of the angle to straight down. At 90 degrees the
      // limit is 0, so any real downward share passes; at 45 degrees -d.z must exceed about 0.707.
      down = -d.z > Cos(angle * kRadiansPerDegree);
    }
  }
  return shared_conditions::InlineBoolTest(cond, down);
}

bool Condition_PropertyView(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  // One handler serves all the mapped entries, so the record's own entry id has to select the
  // property.
  const int16_t asked = cond->HandlerEntry();
  int16_t property = -1;
  for (const ssc::ViewedEntry& e : ssc::kPropertyView) {
    if (e.asked == asked) property = e.property;
  }
  if (property < 0) return StateControl::TestBool(cond, false);
  // A player needs the agreement of all her controllers, while any other owner is judged by this
  // control's property alone, which reads false when absent.
  if (MeleePlayerOf(ctx->owner) != nullptr) return StateControl::TestBool(cond, StateControl::AllControllersAllow(ctx, property));
  return StateControl::TestBool(cond, activity::ReadBool(ctx, property, false));
}

bool Condition_Entry469Equals(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  return cond->Negate(ssc::EntryIntEquals(ctx, cond, ctx));
}

bool Condition_DamageOriginEntry469Equals(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const StateControl* other = GetCharacterStateControl(ssc::LastDamageOrigin(ctx->owner), 0);
  // Without a state control to ask, the answer is false even for a negated record. A control that
  // merely lacks entry 469 goes through Negate and can come out true.
  if (other == nullptr) return false;
  return cond->Negate(ssc::EntryIntEquals(other, cond, ctx));
}

bool Condition_HasReplicatedTarget(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  // The player test also guards the dereference of the owner behind it.
  const bool named = MeleePlayerOf(ctx->owner) != nullptr && GetMeleeNetwork().ReplicatedTarget(*ctx->owner) != nullptr;
  return shared_conditions::InlineBoolTest(cond, named);
}

bool Condition_DamageImpulseAtLeast(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const HealthComponent* health = FindHealthComponent(ctx->owner);
  // Damage without the feedback flag has no impulse to compare, so the result is false and the
  // negate bit does not apply.
  if (health == nullptr || (health->lastDamage.flags & DamageInfo::kHitFeedback) == 0) return false;
  const float operand = static_cast<float>(StateControlCondition::OperandInt(cond, ctx));
  return cond->Negate(operand <= health->lastDamage.impulse);
}

bool Condition_OpponentSide(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond) {
  // The side is measured once and kept in the cache, so further tests against the same cache reuse
  // it while it is valid. A failed measurement returns false without filling the cache, so the
  // next call measures again.
  if (!StateControl::CacheValid(ctx, cache)) {
    uint32_t side = 0;
    if (!ssc::OpponentSide(ctx, &side)) return false;
    StateControl::FillCache(ctx, cache, side);
  }
  const auto test = static_cast<uint32_t>(cond->Selector());
  // With side 2001 cached, test 2001 is true, while 2002 and an out-of-range 2003 are false, all
  // before the negation.
  const bool named = test >= ssc::kSideAhead && test <= ssc::kSideSecond && cache->value == test;
  return cond->Negate(named);
}

bool Condition_RagdollActive(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const RagdollComponent* ragdoll = FindRagdollComponent(ctx->owner);
  return StateControl::TestBool(cond, ragdoll != nullptr && ragdoll->activeWord != 0);
}

bool Condition_SetupMaskBit(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const int32_t n = StateControlCondition::OperandInt(cond, ctx);
  // The range check must come before the shift, as shifting a 64-bit value by a negative count or
  // by 64 and more is undefined. Operand 1 reads bit 0, which is set; operand 2 reads bit 1, which
  // is clear; operand 10 reads bit 9, which is set.
  const bool set = n >= 1 && static_cast<uint32_t>(n) <= ssc::kSetupMaskBits && ((ssc::kSetupMask >> (n - 1)) & 1u) != 0;
  return cond->Negate(set);
}

bool Condition_GameModeEquals(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  // A record of another kind or entry never asks for the game mode and counts as unequal, so it is
  // true when negated.
  const bool equal = cond->operandKind == ssc::kGameModeKind && cond->entryId == ssc::kGameModeEntry &&
                     GetInventoryGameServices().GameMode() == StateControlCondition::OperandInt(cond, ctx);
  return cond->Negate(equal);
}

bool Condition_ObjectTypeEquals(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const ObjectData* data = ctx->owner != nullptr ? ctx->owner->objectData : nullptr;
  // The signed operand is compared as unsigned, so -1 matches the id 0xFFFFFFFF. An owner without
  // object data matches nothing.
  const bool equal =
      data != nullptr && data->objectId == static_cast<uint32_t>(StateControlCondition::OperandInt(cond, ctx));
  return cond->Negate(equal);
}

void OnSet_ChainedProxyMaskBit2(StateControl* ctx, const StateControlValue* value) {
  // A value that is not a bool leaves the masks as they are; it does not clear the bit.
  if (value == nullptr || value->type != StateControlValue::kBool) return;
  const ProxyComponent* proxy = FindProxyComponent(ctx->owner);
  if (proxy == nullptr) return;
  const bool on = StateControlValue::ToBool(value, ctx);
  // The walk begins behind the owner's proxy, whose own mask stays untouched. It relies on the
  // chain ending in null, since a ring would never finish.
  for (ProxyComponent* p = proxy->nextChained; p != nullptr; p = p->nextChained) p->SetMaskBit(on, ssc::kChainedMaskBit);
}

}  // namespace zyn
