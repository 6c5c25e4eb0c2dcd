/*
 * Answers state-control conditions from instance variables of the control's owner or its melee
 * target, with a few small entry handlers beside them. The generic variable tests find their
 * variable by the symbol id in the record, read it afresh without using the condition cache, and
 * let the record negate the answer. Marks that outlast a call sit in the control's melee work
 * area: the first-use mark of "non_interactive", the relay mark and the counterpart's element
 * index.
 */
#include "game/player/melee/conditions/MeleeVariableConditions.h"

#include <cstring>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/player/conditions/TransitionActionConditions.h"
#include "game/player/melee/MeleeAttackRules.h"
#include "game/player/melee/MeleeCharacters.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace {
/// The entries whose events entry 335 sends.
constexpr int16_t kEntryStartEvent = 639;
constexpr int16_t kEntryEndEvent = 640;
/// The bits of a variable that kind 60 compares with a symbol id.
constexpr uint32_t kSymbolBits = 0xFFFF;

/// The owner's variable the record names (its 16-bit symbol at byte 4).
VariableRef RecordVariable(const Instance& owner, const StateControlCondition& cond) {
  // The cast keeps the low 16 bits, so a stored -1 names symbol 65535 instead of a negative id.
  return VariableRef(owner, Symbol::FromId(static_cast<uint16_t>(cond.entryId)));
}
/// Types 56 and 60: a test number of 0 inverts.
bool ByTestNumber(const StateControlCondition& cond, bool answer) {
  // Only the low 16 bits form the test number: an operand of 0x10000 inverts just as 0 does.
  return (cond.operand & kSymbolBits) != 0 ? answer : !answer;
}
/// Types 57-59: the record's float (byte 8).
float RecordFloat(const StateControlCondition& cond) {
  float c;
  // The operand's bytes are reinterpreted, not converted: 0x3F800000 reads as 1.0, where a numeric
  // cast would give 1065353216.0.
  std::memcpy(&c, &cond.operand, sizeof c);
  return c;
}

using FloatTest = bool (*)(float v, float c);
// Without an owner the answer is a plain false that skips Negate, so a negated record fails too. A
// missing variable does not end the test: it reads 0.0 and is compared as that.
bool CompareVariable(StateControl* ctx, const StateControlCondition* cond, FloatTest test) {
  if (ctx->owner == nullptr) return false;
  return cond->Negate(test(RecordVariable(*ctx->owner, *cond).GetFloat(), RecordFloat(*cond)));
}

// Takes a reference, so callers must rule out a null instance first.
bool CollisionOn(const Instance& character) {
  return VariableRef::MakeInstanceVariable(character, kAttackerMeleeCollisionOn).GetBool();
}
}  // namespace

bool Condition_NonInteractive(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  Instance* owner = ctx->owner;
  if (owner == nullptr) return false;
  const VariableRef variable = VariableRef::MakeInstanceVariable(*owner, kNonInteractive);
  MeleeWorkArea& melee = ctx->work.melee;
  // The first evaluation on this control writes 0 to the owner's variable, so a value left from
  // earlier cannot answer. Without the mark, later evaluations would wipe whatever had been set
  // since.
  if (melee.nonInteractiveInitialised == 0) {
    variable.SetInt(0);
    melee.nonInteractiveInitialised = 1;
  }
  return cond->Negate(variable.GetInt() > 0);
}

bool Condition_MeleeCollisionOn(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  return StateControl::TestBool(cond, ctx->owner != nullptr && CollisionOn(*ctx->owner));
}

bool Condition_MeleeCollisionOrWindowEnded(StateControl* ctx, StateControlConditionCache*,
                                           const StateControlCondition* cond) {
  Instance* owner = ctx->owner;
  // The window counts as ended from exactly 0.0 frames past it; the frames are not asked for while
  // the collision variable is on.
  const bool on = owner != nullptr && (CollisionOn(*owner) || MeleeFramesPastWindow(owner) >= 0.0f);
  return StateControl::TestBool(cond, on);
}

bool Condition_TargetMeleeCollisionOn(StateControl* ctx, StateControlConditionCache*,
                                      const StateControlCondition* cond) {
  Instance* target = GetMeleeTarget(ctx->owner);
  // The character test must stay first: it keeps CollisionOn from dereferencing a target that was
  // turned away.
  return StateControl::TestBool(cond, IsMeleeCharacter(target) && CollisionOn(*target));
}

bool Condition_VariableBool(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  if (ctx->owner == nullptr) return false;
  // Test number 0 and the negate bit cancel out: a true variable becomes false in ByTestNumber and
  // true again in Negate.
  return cond->Negate(ByTestNumber(*cond, RecordVariable(*ctx->owner, *cond).GetBool()));
}

bool Condition_VariableNearlyEqual(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  return CompareVariable(ctx, cond, [](float v, float c) { return NearlyEqual(v, c); });
}

bool Condition_VariableGreater(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  return CompareVariable(ctx, cond, [](float v, float c) { return v > c; });
}

bool Condition_VariableAtLeast(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  return CompareVariable(ctx, cond, [](float v, float c) { return v >= c; });
}

bool Condition_VariableSymbolEquals(StateControl* ctx, StateControlConditionCache*,
                                    const StateControlCondition* cond) {
  if (ctx->owner == nullptr) return false;
  // Higher bits are cut off before comparing, so 0x12345 matches symbol id 0x2345. The id comes
  // from the record's `unused` field, because the operand already holds the test number and the
  // entry id the variable's symbol.
  const auto bits = static_cast<uint32_t>(RecordVariable(*ctx->owner, *cond).GetInt()) & kSymbolBits;
  return cond->Negate(ByTestNumber(*cond, bits == cond->unused));
}

void SendEntryEventToOwner(StateControl* ctx, int16_t entry) {
  const StateControlValue* value = ctx->Entry(entry).value;
  if (value == nullptr || value->payload == 0 || ctx->owner == nullptr) return;
  GetEventManager()->Send(value->payload, ctx->owner, 0, nullptr, 0);
}

void EntryEvents_Enter(StateControl* ctx) { SendEntryEventToOwner(ctx, kEntryStartEvent); }

void EntryEvents_Exit(StateControl* ctx) {
  SendEntryEventToOwner(ctx, kEntryEndEvent);
  // Cleared whether or not an end event went out, so the mark does not carry over into the next
  // run of the entry.
  ctx->work.melee.relaySent = 0;
}

void SetCounterpartElement(StateControl* ctx, const StateControlValue* value) {
  // Null or a value of another type leaves the previous index in place; it does not reset it.
  if (value != nullptr && value->type == kElementIndexValueType) ctx->work.melee.counterpartElement = value->PayloadInt();
}

// Calls the condition for its effect on the selection and drops the answer. It hands over neither
// cache nor record, so Condition_ReapplySelection has to keep working with null for both.
void ChangeChosenItem_Enter(StateControl* ctx) {
  // The same switch as condition 607 of controller 1.
  Condition_ReapplySelection(ctx, nullptr, nullptr);
}

}  // namespace zyn
