#pragma once
// The grapple handlers of player controller 0 around the swing: the launch velocity taken
// from the grapple velocity (entry 367), facing the swing direction (entry 126) and whether
// the rope's anchor lies above her (condition 287).
//
//   {367, &zyn::Grapple_SetLaunchVelocity}                 // an on-set record of controller 0
//   zyn::Grapple_FaceVelocity(ctx);                        // entry 126 Enter

namespace zyn {

class StateControl;
struct StateControlCondition;
struct StateControlConditionCache;
struct StateControlValue;

/// Entry 367: her launch velocity from the grapple velocity in her frame, scaled and clamped by
/// the value's launch set (830, 831, 832, 833; the default set for other values), and her
/// launch heading; nothing without the grapple or for a value that is not enumerated.
void Grapple_SetLaunchVelocity(StateControl* ctx, const StateControlValue* value);
/// Entry 126 Enter: she turns to the heading of the grapple velocity, pitch and roll levelled.
void Grapple_FaceVelocity(StateControl* ctx);
/// Condition 287: the grapple exists, its rope is attached and its anchor is above her.
bool Grapple_IsAnchorAbove(StateControl* ctx, StateControlConditionCache* cache, const StateControlCondition* cond);

}  // namespace zyn
