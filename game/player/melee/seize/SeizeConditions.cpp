// The shared-set conditions on the seize: whether the owner is in one and how it stands,
// whether its candidate (or the instance of an element) may be seized, which move is running
// and whether a move qualifies, and whom the owner seizes.

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/melee/GroundWalk.h"
#include "game/player/melee/MeleeAttack.h"
#include "game/player/melee/MeleeCharacters.h"
#include "game/player/melee/conditions/MeleeConditions.h"
#include "game/player/melee/MeleeData.h"
#include "game/player/melee/MeleeOpponents.h"
#include "game/player/melee/seize/SeizeDamage.h"
#include "game/player/melee/seize/SeizeMoveTree.h"
#include "game/player/melee/seize/SeizeSession.h"
#include "game/player/melee/conditions/SharedConditions.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace seize_conditions {

/// The damage alternative entry 636 previews.
constexpr uint32_t kPreviewAlternative = 1;

/// The results entries 631-635 ask for, and whether they ask for a time-out.
struct AskedResult {
  // One handler serves these five entries, and the entry number alone selects the row.
  int16_t entry;
  SeizeGoalStatus goal;
  // False asks nothing about time, so 631 also holds for a win by time-out, while 633 holds only
  // for that kind of win.
  bool timedOut;
};
constexpr AskedResult kAskedResults[] = {
    {631, SeizeGoalStatus::kWon, false}, {632, SeizeGoalStatus::kLost, false}, {633, SeizeGoalStatus::kWon, true},
    {634, SeizeGoalStatus::kLost, true}, {635, SeizeGoalStatus::kDraw, false},
};

/// Test 0 inverts the value, other tests keep it; then the negate bit.
bool SeizeStep(const StateControlCondition* cond, int32_t test, bool value) {
  // With test 0 and value true, Negate receives false; with test 2 it receives true. The inversion
  // comes first, so test 0 and the negate bit can cancel each other out.
  return cond->Negate(test == 0 ? !value : value);
}
bool SeizeStep(const StateControlCondition* cond, bool value) { return SeizeStep(cond, cond->Selector(), value); }

/// The move an operand word names inside the owner's object data; null for anything else.
const SeizeMove* OperandMove(const StateControl* ctx, const StateControlCondition* cond) {
  // The operand is a plain 32-bit word reinterpreted as a pointer. It has to pass through Record
  // before anything may dereference it.
  const auto word = static_cast<uint32_t>(StateControlCondition::OperandInt(cond, ctx));
  return MeleeData::Of(ctx->owner).Record(Ptr32<const SeizeMove>::FromWord(word).Get());
}

/// The instance linked to the owner's current element.
Instance* CurrentElementInstance(const StateControl* ctx) {
  return GetFamilyElementInstance(ctx->owner, ctx->currentElement);
}

/// The operand's move qualifies against `target`; negated equality, false for a null move.
bool MoveUsableAgainst(StateControl* ctx, const StateControlCondition* cond, Instance* target) {
  const SeizeMove* move = OperandMove(ctx, cond);
  // This return comes before Negate, so an operand that names no move gives false even under a
  // negated condition.
  if (move == nullptr) return false;
  return cond->Negate(TestSeizeMove(ctx->owner, target, move));
}

}  // namespace seize_conditions

namespace szc = seize_conditions;

bool Condition_SeizeInProgress(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  // Without a participant the answer is false before SeizeStep runs, so neither test 0 nor the
  // negate bit can turn it into true. The other handlers that need a participant keep the same
  // rule.
  if (GetSeizeParticipant(ctx->owner) == nullptr) return false;
  return szc::SeizeStep(cond, IsSeizeInProgress(ctx->owner));
}

bool Condition_SeizeAttacker(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const SeizeParticipant* participant = GetSeizeParticipant(ctx->owner);
  if (participant == nullptr) return false;
  return szc::SeizeStep(cond, participant->attacker != 0);
}

bool Condition_CanSeizeNow(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  return shared_conditions::InlineBoolTest(cond, CanSeizeNow(ctx->owner));
}

bool Condition_CandidateSeizable(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  // There is no early return for a missing candidate here, unlike in Condition_CandidateInSeize:
  // the outcome of IsSeizable still goes through the test and the negate bit.
  return szc::SeizeStep(cond, IsSeizable(GetSeizeTargetCandidate(ctx->owner)));
}

bool Condition_CandidateInSeize(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  Instance* candidate = GetSeizeTargetCandidate(ctx->owner);
  if (candidate == nullptr) return false;
  return szc::SeizeStep(cond, IsSeizeInProgress(candidate));
}

bool Condition_ElementSeizable(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  return szc::SeizeStep(cond, IsSeizable(szc::CurrentElementInstance(ctx)));
}

bool Condition_SeizeResult(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const SeizeParticipant* participant = GetSeizeParticipant(ctx->owner);
  if (participant == nullptr) return false;
  const int16_t asked = cond->HandlerEntry();
  for (const szc::AskedResult& r : szc::kAskedResults) {
    if (r.entry != asked) continue;
    // Entry 634 with goal kLost needs timedOut to be 1 as well; entry 632 with the same goal is
    // true whatever timedOut holds.
    const bool value = participant->goal == r.goal && (!r.timedOut || participant->timedOut == 1);
    return szc::SeizeStep(cond, value);
  }
  // Reached only when the handler is bound to an entry outside the table; the negate bit has no
  // effect then.
  return false;
}

bool Condition_SeizeDamageWouldKill(StateControl* ctx, StateControlConditionCache*,
                                    const StateControlCondition* cond) {
  const SeizeParticipant* participant = GetSeizeParticipant(ctx->owner);
  if (participant == nullptr) return false;
  // A participant without a side has no damage to preview. That counts as "does not kill" and
  // still goes through SeizeStep, so test 0 turns it into true before the negate bit, unlike the
  // missing participant above.
  const SeizeDamageSpec* damage = participant->side != nullptr ? &participant->side->damage : nullptr;
  // The preview is made on the owner itself, not on the partner, and uses the same alternative
  // that Seize_Detach_Exit deals to a loser. Keep the two numbers equal, or this condition
  // foretells a different damage from the one dealt.
  const bool kills = damage != nullptr && WouldSeizeDamageKill(ctx->owner, damage, szc::kPreviewAlternative);
  return szc::SeizeStep(cond, kills);
}

bool Condition_SeizeKilled(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const SeizeParticipant* participant = GetSeizeParticipant(ctx->owner);
  if (participant == nullptr) return false;
  return szc::SeizeStep(cond, participant->killedByMoveDamage != 0);
}

bool Condition_SeizeKilledWithPartner(StateControl* ctx, StateControlConditionCache*,
                                      const StateControlCondition* cond) {
  const SeizeParticipant* participant = GetSeizeParticipant(ctx->owner);
  if (participant == nullptr) return false;
  // The partner is stored as a reference that GetInstance resolves on each call. One that no
  // longer resolves makes the value false but does not end the test early, so test 0 can still
  // make the condition pass.
  return szc::SeizeStep(cond, GetInstance(participant->partner) != nullptr && participant->killedByMoveDamage != 0);
}

bool Condition_CandidateMoveUsable(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  // The candidate is not tested for null here; TestSeizeMove gets whatever GetSeizeTargetCandidate
  // returned.
  return szc::MoveUsableAgainst(ctx, cond, GetSeizeTargetCandidate(ctx->owner));
}

bool Condition_ElementMoveUsable(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  return szc::MoveUsableAgainst(ctx, cond, szc::CurrentElementInstance(ctx));
}

bool Condition_SeizeMoveIs(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const SeizeMove* move = szc::OperandMove(ctx, cond);
  if (move == nullptr) return false;
  const SeizeSession* session = GetSeizeSession(ctx->owner);
  // Moves are compared by address, so this matches the very record in the object data, not one
  // with equal contents. Without a session the value is false and a negated condition passes,
  // whereas a null operand move above fails both ways.
  return cond->Negate(session != nullptr && session->move == move);
}

bool Condition_OperandElementSeizable(StateControl* ctx, StateControlConditionCache*,
                                      const StateControlCondition* cond) {
  const int32_t element = StateControlCondition::OperandInt(cond, ctx);
  // The operand is used twice, as element index and as test: element 0 gives the inverted answer,
  // element 3 the plain one.
  return szc::SeizeStep(cond, element, IsSeizable(GetFamilyElementInstance(ctx->owner, element)));
}

bool Condition_ClearApproach(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  Instance* target = GetMeleeTarget(ctx->owner);
  // With no melee target the condition fails, negated or not.
  if (target == nullptr) return false;
  return cond->Negate(HasClearApproach(ctx->owner, target));
}

bool Condition_SeizePartnerType(StateControl* ctx, StateControlConditionCache*, const StateControlCondition* cond) {
  const SeizeSession* session = GetSeizeSession(ctx->owner);
  const Instance* partner = GetSeizePartner(ctx->owner);
  if (session == nullptr || partner == nullptr) return false;
  // A session also counts when its start time equals the present game clock, even if its state is
  // not in progress yet or any more. This lets the partner's type be asked in the same millisecond
  // the session began.
  const bool considered = IsSeizeStateInProgress(session->state) || session->startTime == GetShellNeighbour().GameClockMs();
  // Outside that span the answer is false even for a negated condition, so "partner is not of this
  // type" cannot pass on a session that is over.
  if (!considered) return false;
  // A partner without object data counts as unequal, so the negated form passes for it. The
  // operand is cast because object ids are compared as unsigned words.
  const bool equal = partner->objectData != nullptr &&
                     partner->objectData->objectId == static_cast<uint32_t>(StateControlCondition::OperandInt(cond, ctx));
  return cond->Negate(equal);
}

}  // namespace zyn
