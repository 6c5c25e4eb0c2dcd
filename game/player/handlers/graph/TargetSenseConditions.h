#pragma once
// The conditions of the player's controllers on her target records, her senses, her combat
// record, her camera and her proxy's contacts. Each ends in one result step:
//   boolean test        test 0 the value false, 1 true, others never; the negate bit on 0 and 1;
//   inline boolean      the same, but the negate bit applies to every result;
//   negated equality    the value, inverted by the negate bit (the test number unread);
//   edge-tracked        StateControl::TestEdge over a predicate sampled once per check;
//   comparison          StateControl::CompareFloat with the condition's operand;
//   markup flags        StateControl::TestTargetFlags on a markup and parameter;
//   raw false           false whatever the negate bit.
// A markup of a target record counts only while its owner handle is empty or live.
//
//   sc->LoadConditionHandlers(list);   // {265, 0, &Condition_CandidateFlightLanding} ...

namespace zyn {

class StateControl;
struct StateControlCondition;
struct StateControlConditionCache;

/// The form of a condition handler (declared through it below).
using TargetSenseCondition = bool(StateControl* ctx, StateControlConditionCache* cache,
                                  const StateControlCondition* cond);

/// Entry 237 (controller 1): the controller-0 condition of entry 237 evaluated for the
/// controller this one hangs under, with the same cache and record; false without one.
TargetSenseCondition Condition_LeaderEntry237;
/// Entries 223, 226, 227, 225: markup flags of candidate record 1, 2, 3, 4 at its parameter.
TargetSenseCondition Condition_CandidateMarkupFlags;
/// Entry 268 (edge-tracked): candidate record 1's markup is the target markup (both absent agree).
TargetSenseCondition Condition_CandidateIsTarget;
/// Entry 265 (inline boolean): a spent flight time restarts at entry 150's float (5.0 without
/// a positive one); then candidate record 1 names a counted markup and the flight time is at
/// most half a frame step.
TargetSenseCondition Condition_CandidateFlightLanding;
/// Entry 657 (negated equality): some listed player's network player links to her.
TargetSenseCondition Condition_LinkedByNetPlayer;
/// Entries 275, 276, 277 (negated equality): bit `operand` of candidate record 1's, 2's or the
/// committed record's flag set (clear for 32 or more).
TargetSenseCondition Condition_TargetRecordFlagBit;
/// Entry 201 (at most, cached): the angle in degrees between her camera's forward and her
/// reference bone's third row, both on the level.
TargetSenseCondition Condition_CameraToBoneAngle;
/// Entry 356 (edge-tracked): the reactive dodge window is open.
TargetSenseCondition Condition_DodgeWindowOpen;
/// Entries 358 and 359 (edge-tracked): the current weapon's mode flags A and B.
TargetSenseCondition Condition_CurrentWeaponFlagA;
TargetSenseCondition Condition_CurrentWeaponFlagB;
/// Entries 360-379 (edge-tracked): no controller refuses the entry paired with it (360 438,
/// 361 439, 362 442, 364 443, 366 444, 378 461, 379 462).
TargetSenseCondition Condition_AllControllersAgreeEdge;
/// Entry 367 (edge-tracked): her combat partner is a live NPC whose alliance is not friendly to hers.
TargetSenseCondition Condition_PartnerUnfriendlyNpc;
/// Entry 468 (edge-tracked): her combat status word is not 0.
TargetSenseCondition Condition_CombatStatusWordSet;
/// Entries 643 and 644 (edge-tracked): the controller's first and second condition flag byte.
TargetSenseCondition Condition_ControllerFlagByte;
/// Entries 451-454 (compared, cached): the yaw from her camera's active controller to her second
/// target (451 at most, 452 at least, 453 |yaw| at most, 454 |yaw| at least); raw false
/// without a live one.
TargetSenseCondition Condition_SecondTargetYaw;
/// Entry 417 (edge-tracked): the attacker is a live NPC, not flagged dead, whose property 274 holds.
TargetSenseCondition Condition_AttackerProperty274;
/// Entry 418 (boolean): the attacker is a live NPC with an NPC component.
TargetSenseCondition Condition_AttackerIsNpc;
/// Entry 420 (boolean): the attacker's property 652 (default true; true without an attacker).
TargetSenseCondition Condition_AttackerProperty652;
/// Entry 399 (boolean): sense target 1 has an NPC component; raw false without one or dead.
TargetSenseCondition Condition_SenseTargetIsNpc;
/// Entry 406 (negated equality): the operand is below sense target 1's health; raw false when
/// it is not a live, undead NPC with a health component.
TargetSenseCondition Condition_SenseTargetHealthAbove;
/// Entry 394 (boolean): the seize flag of sense target 1 (her replicated melee victim first).
TargetSenseCondition Condition_TargetSeizeFlag;
/// Entry 450 (edge-tracked): the target is not flagged dead and answers query 224 non-zero.
TargetSenseCondition Condition_TargetQuery224;
/// Entries 370 and 380 (edge-tracked): the target point lies on her positive (370) or
/// negative (380) side beyond the side-test angle.
TargetSenseCondition Condition_TargetPointSide;
/// Entry 387 (the value, cached): the melee target lies above the height band of property 232
/// and inside the radius of property 231.
TargetSenseCondition Condition_MeleeTargetInBand;
/// Entry 467 (inline boolean): a visible hostile character lies beyond candidate record 3's
/// segment as seen from the camera.
TargetSenseCondition Condition_HostileBeyondCandidate;
/// Entry 200 (inline boolean, cached): every proxy contact is with a flagged surface.
TargetSenseCondition Condition_ProxyContactsFlagged;
/// Entry 29 (the comparison itself): she lies within the operand angle in front of sense target 1.
TargetSenseCondition Condition_InFrontOfSenseTarget;

/// The side predicate of entries 370 and 380 for a unit direction `toTarget` and her side axis:
/// m = toTarget . side, e = cos(angle + 90 degrees); false unless |m| > |e|, then m > e for the
/// positive side, m < -e for the negative one.
bool IsOnSideOf(float angleDegrees, float m, bool positive);

}  // namespace zyn
