#pragma once
// The grapple hook's flight back to its owner's grapple point, and its end: the hook goes and
// the owner (or the owner's parent) is told it can fire again.
//
//   zyn::StartGrappleReturn(hook);       // entering the return state
//   zyn::StepGrappleReturn(hook);        // every frame of it

#include "engine/core/events/EventId.h"

namespace zyn {

class Instance;

inline constexpr EventId kGrappleReloadEvent = MakeEventId("evGrappleReload");

/// Distances to the grapple point (the start's and the flight's) at which the return ends.
inline constexpr float kReturnStartReach = 5.0f;
inline constexpr float kReturnFlightReach = 90.0f;

/// Removes the hook and sends "evGrappleReload" to its owner's parent, or to the owner.
void FinishGrappleReturn(Instance& hook);

/// The return's start: aims the hook back at the grapple point (or finishes at once when it is
/// already there, answering false), forgets the target. True when the hook flies on.
bool StartGrappleReturn(Instance& hook);

/// One frame of the return flight: steers towards the grapple point at a speed growing with the
/// distance, finishing within reach. False when the return finished.
bool StepGrappleReturn(Instance& hook);

}  // namespace zyn
