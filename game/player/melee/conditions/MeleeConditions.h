#pragma once
// The condition handlers of the shared handler set (and controller 0) that ask where the
// opponent is, whether an attack window is open, whether the opponent can be grabbed and how
// a seize stands. The handler lists bind them by entry id.
//
//   {625, 0, &zyn::Condition_SeizeInProgress}    // in a condition handler list
//
// Result steps: "seize step": test 0 inverts the value, other tests keep it, then the negate
// bit; "negated equality": the value inverted by the negate bit, the test number not looked at.

#include "game/player/statecontrol/StateControlEntry.h"

namespace zyn {

// --- The current attack and the melee target ----------------------------------------------
/// 11: whole frames since the current attack started, at least the operand (cached per tick).
bool Condition_FramesSinceAttackStart(StateControl* ctx, StateControlConditionCache* cache,
                                      const StateControlCondition* cond);
/// 26: distance to the participant's linked instance, at most the operand.
bool Condition_LinkedDistanceAtMost(StateControl* ctx, StateControlConditionCache* cache,
                                    const StateControlCondition* cond);
/// 27: the same for the target and its participant.
bool Condition_TargetLinkedDistanceAtMost(StateControl* ctx, StateControlConditionCache* cache,
                                          const StateControlCondition* cond);
/// 28: the target's participant has a live linked instance.
bool Condition_TargetHasLinked(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// 382, 411: the owner's (target's) current attack uses its window and the state time is in it.
bool Condition_AttackWindowOpen(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Condition_TargetAttackWindowOpen(StateControl* ctx, StateControlConditionCache* cache,
                                      const StateControlCondition* cond);
/// 390, 410: frames until the owner's (target's) attack lands, at most the operand (no negation).
bool Condition_FramesUntilHitAtMost(StateControl* ctx, StateControlConditionCache* cache,
                                    const StateControlCondition* cond);
bool Condition_TargetFramesUntilHitAtMost(StateControl* ctx, StateControlConditionCache* cache,
                                          const StateControlCondition* cond);
/// 391: frames past the owner's attack window, at least the operand (no negation).
bool Condition_FramesPastWindowAtLeast(StateControl* ctx, StateControlConditionCache* cache,
                                       const StateControlCondition* cond);
/// 395: the active byte of the counterpart's health cell that its health data names for this
/// test (false when it names none; false whatever the test without a health component).
bool Condition_CounterpartTestCellActive(StateControl* ctx, StateControlConditionCache* cache,
                                         const StateControlCondition* cond);
/// 400: the counterpart's bool entry 482.
bool Condition_CounterpartEntry482(StateControl* ctx, StateControlConditionCache* cache,
                                   const StateControlCondition* cond);
/// 401: some attack of the operand's tree is usable against the counterpart (no negation).
bool Condition_AttackTreeUsable(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// 402: the current attack is the operand's attack.
bool Condition_CurrentAttackIs(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// 403, 404, 405, 412: the target's bool entry 267, 268, 269, 548.
bool Condition_TargetEntryBool(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// 413: the counterpart is an NPC that knows the owner.
bool Condition_CounterpartKnowsOwner(StateControl* ctx, StateControlConditionCache* cache,
                                     const StateControlCondition* cond);
/// 414: the counterpart NPC's memory of the owner is older than the operand (seconds).
bool Condition_CounterpartMemoryOlder(StateControl* ctx, StateControlConditionCache* cache,
                                      const StateControlCondition* cond);
/// 416: the reference point is beyond the current attack's maximum reach.
bool Condition_OutsideAttackReach(StateControl* ctx, StateControlConditionCache* cache,
                                  const StateControlCondition* cond);
/// 421: the target is not the owner's last melee victim.
bool Condition_TargetIsNewVictim(StateControl* ctx, StateControlConditionCache* cache,
                                 const StateControlCondition* cond);
/// 485: the owner NPC's extra instance is live.
bool Condition_NpcExtraInstance(StateControl* ctx, StateControlConditionCache* cache,
                                const StateControlCondition* cond);
/// 591, 592: the health tests of entries 595 and 596 on the counterpart's first state control.
bool Condition_CounterpartHealthAbove(StateControl* ctx, StateControlConditionCache* cache,
                                      const StateControlCondition* cond);
bool Condition_CounterpartHealthPercentAbove(StateControl* ctx, StateControlConditionCache* cache,
                                             const StateControlCondition* cond);
/// 593, 594: the same on the first state control of the owner's last victim.
bool Condition_VictimHealthAbove(StateControl* ctx, StateControlConditionCache* cache,
                                 const StateControlCondition* cond);
bool Condition_VictimHealthPercentAbove(StateControl* ctx, StateControlConditionCache* cache,
                                        const StateControlCondition* cond);
/// 620: the whole distance to the melee target, at least the operand.
bool Condition_TargetDistanceAtLeast(StateControl* ctx, StateControlConditionCache* cache,
                                     const StateControlCondition* cond);
/// 621: the target's whole height above the owner, at least the operand.
bool Condition_TargetRiseAtLeast(StateControl* ctx, StateControlConditionCache* cache,
                                 const StateControlCondition* cond);
/// 622: the whole angle (degrees) from the owner's facing to the target, at least the operand.
bool Condition_TargetAngleAtLeast(StateControl* ctx, StateControlConditionCache* cache,
                                  const StateControlCondition* cond);
/// 623: the character of the owner's last damage has the owner as its melee target.
bool Condition_DamagerTargetsOwner(StateControl* ctx, StateControlConditionCache* cache,
                                   const StateControlCondition* cond);
/// 624: the target's melee target is the owner.
bool Condition_TargetTargetsOwner(StateControl* ctx, StateControlConditionCache* cache,
                                  const StateControlCondition* cond);

// --- The seize ----------------------------------------------------------------------------
/// 625: the owner is in a seize; 626: it is the attacker of its seize.
bool Condition_SeizeInProgress(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Condition_SeizeAttacker(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// 627: the owner may start a seize now.
bool Condition_CanSeizeNow(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// 628: the seize candidate is seizable; 629: it is in a seize.
bool Condition_CandidateSeizable(StateControl* ctx, StateControlConditionCache* cache,
                                 const StateControlCondition* cond);
bool Condition_CandidateInSeize(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// 630: the current element's linked instance is seizable.
bool Condition_ElementSeizable(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// 631-635: the participant's result (won, lost, won or lost on time, draw).
bool Condition_SeizeResult(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// 636: the owner's side damage (alternative 1) would kill it.
bool Condition_SeizeDamageWouldKill(StateControl* ctx, StateControlConditionCache* cache,
                                    const StateControlCondition* cond);
/// 637: the participant was killed; 638: and its partner lives.
bool Condition_SeizeKilled(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Condition_SeizeKilledWithPartner(StateControl* ctx, StateControlConditionCache* cache,
                                      const StateControlCondition* cond);
/// 646, 647: the operand's move qualifies against the candidate (the current element's instance).
bool Condition_CandidateMoveUsable(StateControl* ctx, StateControlConditionCache* cache,
                                   const StateControlCondition* cond);
bool Condition_ElementMoveUsable(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// 648: the operand's move is the session's current move.
bool Condition_SeizeMoveIs(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// 649: the instance of the operand's element is seizable (the operand is also the test).
bool Condition_OperandElementSeizable(StateControl* ctx, StateControlConditionCache* cache,
                                      const StateControlCondition* cond);
/// 650: the owner has a clear approach to its target.
bool Condition_ClearApproach(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// 675: the seize partner's object type is the operand.
bool Condition_SeizePartnerType(StateControl* ctx, StateControlConditionCache* cache,
                                const StateControlCondition* cond);

}  // namespace zyn
