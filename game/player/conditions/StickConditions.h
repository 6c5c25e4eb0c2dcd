#pragma once
// The player's conditions on where her stick points relative to something: her facing, the
// camera, her target point, her markup links and their segments, the balance beam, her
// facing request, and how fast she moves. Each works out one angle, vector or speed and hands
// it to a sector test of the condition toolkit, which reads the selector and applies the
// negate flag. A condition whose reference is missing is not applicable: it answers the
// negate flag itself. Bound in the condition lists of controllers 0, 1 and 3
// (PlayerHandlerLists.cpp).

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/player/statecontrol/StateControlEntry.h"

namespace zyn {

class StateControl;
struct StateControlCondition;
struct StateControlConditionCache;

/// The direction of the stick entry 182 binds (`fallback` when it binds none).
Vector3 BoundStickVector(const StateControl* ctx, int32_t fallback);

bool Condition_StickSpeedBand(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Condition_StickSpeedBandLeader(StateControl* ctx, StateControlConditionCache* cache,
                                    const StateControlCondition* cond);
bool Condition_CapturedSpeedBand(StateControl* ctx, StateControlConditionCache* cache,
                                 const StateControlCondition* cond);
bool Condition_CapturedHeading(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Condition_BalanceHeading(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Condition_FacingToTarget(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Condition_StickToTargetPoint(StateControl* ctx, StateControlConditionCache* cache,
                                  const StateControlCondition* cond);
bool Condition_CapturedToTargetPoint(StateControl* ctx, StateControlConditionCache* cache,
                                     const StateControlCondition* cond);
bool Condition_TargetPointFromFacing(StateControl* ctx, StateControlConditionCache* cache,
                                     const StateControlCondition* cond);
bool Condition_CameraFromFacing(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Condition_RelativeStickAngle(StateControl* ctx, StateControlConditionCache* cache,
                                  const StateControlCondition* cond);
bool Condition_StickVectorSector(StateControl* ctx, StateControlConditionCache* cache,
                                 const StateControlCondition* cond);
bool Condition_FacingRequestToStick(StateControl* ctx, StateControlConditionCache* cache,
                                    const StateControlCondition* cond);
bool Condition_FacingRequestToYaw(StateControl* ctx, StateControlConditionCache* cache,
                                  const StateControlCondition* cond);
bool Condition_FacingRequestYawApart(StateControl* ctx, StateControlConditionCache* cache,
                                     const StateControlCondition* cond);
bool Condition_MoveSpeed(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Condition_SideOfStick(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Condition_FacingToGrabLink(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Condition_FacingToCoverLink(StateControl* ctx, StateControlConditionCache* cache,
                                 const StateControlCondition* cond);
bool Condition_StickToGrabLink(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Condition_StickToCoverLink(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Condition_HeadingToSegment(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Condition_HeadingToNearerSegmentEnd(StateControl* ctx, StateControlConditionCache* cache,
                                         const StateControlCondition* cond);
bool Condition_CameraToMarkupDirection(StateControl* ctx, StateControlConditionCache* cache,
                                       const StateControlCondition* cond);
bool Condition_StickToTargetPointFromView(StateControl* ctx, StateControlConditionCache* cache,
                                          const StateControlCondition* cond);
bool Condition_TargetMarkupCount(StateControl* ctx, StateControlConditionCache* cache,
                                 const StateControlCondition* cond);
bool Condition_StickFromTravel(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Condition_StickToProbeHit(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);
bool Condition_TravelToLinkDirection(StateControl* ctx, StateControlConditionCache* cache,
                                     const StateControlCondition* cond);
/// Entry 96: where her grab link's attach point lies from her (or from her target's point).
bool Condition_GrabLinkApproach(StateControl* ctx, StateControlConditionCache* cache,
                                const StateControlCondition* cond);
/// Entry 123: her probe list's marked records ahead of, behind and beside the bound stick.
bool Condition_StickAgainstProbes(StateControl* ctx, StateControlConditionCache* cache,
                                  const StateControlCondition* cond);

}  // namespace zyn
