#pragma once
// The take-offs of controller 0 aimed at a traversal markup: the jump to the markup the
// prediction left in her secondary link (entry 348: the aim point on its first segment, kept
// off the segment's ends, the launch and flight time into the grab link, the secondary link
// emptied), and the in-air attach to a near-level target (entry 161: a reaction orientation
// when she faces along it, else an animation target that steers her root along it).
//
//   records: {348, &JumpToPredictedMarkup_Enter, ...}, {161, ..., &AirAttach_PreEnter, ...}

#include "engine/core/math/Vector.h"

namespace zyn {

class StateControl;
struct PredictionRequest;

/// The take-off offset of a prediction request: its clearance vector read last to first
/// (x, y, z); the first scoring term of kind 3 replaces y by its weight and z by its
/// parameter. Terms outside the owner's object section are not read.
Vector3 TakeOffOffset(const StateControl* ctx, const PredictionRequest& request);

/// Entry 348 Enter. Nothing without a jump tuning (103), a prediction request (156), or a live
/// markup in her secondary link, nor when no flight reaches the aim point.
void JumpToPredictedMarkup_Enter(StateControl* ctx);
/// Entry 161 PreEnter. Nothing without a target or for one that is not near level.
void AirAttach_PreEnter(StateControl* ctx);

}  // namespace zyn
