#pragma once
// The condition handlers of the traversal markup the player holds or aims at (groups 6, 16,
// 17, 19, 21 and 47 of her condition lists): its flags and flag set, her contact results and
// distances, how she is attached, how far the grab point lies and how steep the markup runs
// along her facing. The leader variants of entries 233 and 234 answer on the leader
// controller; a controller without a leader does not hold them.
//
//   constexpr zyn::ConditionHandlerRecord kRecord{271, 17, &zyn::Condition_AtTargetPoint};

#include "game/player/statecontrol/StateControlEntry.h"

namespace zyn {

// The target markup and the links (MarkupConditions.cpp).
/// Entries 224.
bool Condition_TargetMarkupFlags(StateControl* ctx, StateControlConditionCache* cache,
                                 const StateControlCondition* cond);
/// Entries 228.
bool Condition_TargetMarkupFlagSet(StateControl* ctx, StateControlConditionCache* cache,
                                   const StateControlCondition* cond);
/// Entries 229.
bool Condition_GrabMarkupFlagSet(StateControl* ctx, StateControlConditionCache* cache,
                                 const StateControlCondition* cond);
/// Entries 144, 230.
bool Condition_ProbeMarkupFlagSet(StateControl* ctx, StateControlConditionCache* cache,
                                  const StateControlCondition* cond);
/// Entries 231.
bool Condition_CoverMarkupFlagSet(StateControl* ctx, StateControlConditionCache* cache,
                                  const StateControlCondition* cond);
/// Entries 266.
bool Condition_TargetOriented(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 267.
bool Condition_TargetReserved(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 271.
bool Condition_AtTargetPoint(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 270.
bool Condition_TargetSegmentLength(StateControl* ctx, StateControlConditionCache* cache,
                                   const StateControlCondition* cond);
/// Entries 274.
bool Condition_SecondContactValue(StateControl* ctx, StateControlConditionCache* cache,
                                  const StateControlCondition* cond);
/// Entries 259-262.
bool Condition_SlopeAlongFacing(StateControl* ctx, StateControlConditionCache* cache,
                                const StateControlCondition* cond);

// Her contact with the markup (MarkupContactConditions.cpp).
/// Entries 233.
bool Condition_ContactResultFlags(StateControl* ctx, StateControlConditionCache* cache,
                                  const StateControlCondition* cond);
/// Entries 233 (1).
bool Condition_ContactResultFlagsOfLeader(StateControl* ctx, StateControlConditionCache* cache,
                                          const StateControlCondition* cond);
/// Entries 234.
bool Condition_SegmentFraction(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 234 (1).
bool Condition_SegmentFractionOfLeader(StateControl* ctx, StateControlConditionCache* cache,
                                       const StateControlCondition* cond);
/// Entries 235.
bool Condition_DistanceValueAtLeast(StateControl* ctx, StateControlConditionCache* cache,
                                    const StateControlCondition* cond);
/// Entries 236.
bool Condition_DistanceValueAtMost(StateControl* ctx, StateControlConditionCache* cache,
                                   const StateControlCondition* cond);
/// Entries 241, 242.
bool Condition_ContactDistanceGap(StateControl* ctx, StateControlConditionCache* cache,
                                  const StateControlCondition* cond);
/// Entries 238.
bool Condition_AttachKind(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 243-248.
bool Condition_GrabPointOffset(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 249.
bool Condition_GrabLinkContactValue(StateControl* ctx, StateControlConditionCache* cache,
                                    const StateControlCondition* cond);
/// Entries 71-73.
bool Condition_GrabLinkContactValueInt(StateControl* ctx, StateControlConditionCache* cache,
                                       const StateControlCondition* cond);

/// Entries 237.
bool Condition_TargetSegmentFraction(StateControl* ctx, StateControlConditionCache* cache,
                                     const StateControlCondition* cond);

// How she approaches her target (MarkupApproachConditions.cpp).
/// Entries 239, 240.
bool Condition_ApproachPhase(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 264.
bool Condition_MoveDirectionSector(StateControl* ctx, StateControlConditionCache* cache,
                                   const StateControlCondition* cond);
/// Entries 269.
bool Condition_StepsToTarget(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 272 (feature 30), 273 (feature 29).
bool Condition_TargetPointFeature(StateControl* ctx, StateControlConditionCache* cache,
                                  const StateControlCondition* cond);

// Her cover (MarkupCoverConditions.cpp).
/// Entries 472 (controller 3).
bool Condition_CoverRun(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
/// Entries 198, 199.
bool Condition_CoverStickCone(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);

}  // namespace zyn
