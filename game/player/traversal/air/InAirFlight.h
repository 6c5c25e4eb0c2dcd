#pragma once
// Planning a jump's flight: the mirror and lateral blend of a grab from the air, the layer's
// blend inputs and mirror bit for the jump, the take-off point the flight must reach so the
// take-off animation's root motion ends on the target, the flight solve over a number of
// passes, the set-up of attach kind 231 and the jump activity (entry 84).
//
//   zyn::InAirFlight flight = {position, velocity, gravity, time};
//   zyn::SolveInAirFlight(ctx, flight, passes, false, true, takeOff, takeOffTime, layer, kind);

#include <cstdint>

#include "engine/anim/layered/AnimSequenceEntry.h"
#include "engine/core/math/Vector.h"
#include "game/player/traversal/air/InAirRequests.h"

namespace zyn {

class AnimLayer;
class Player;
class StateControl;
struct Markup;

/// PlayerTuning offsets the flight reads.
inline constexpr uint32_t kTuningJumpSolvePasses = 4316;    ///< i16: passes of the jump activity
inline constexpr uint32_t kTuningApplySolvePasses = 4318;   ///< i16: passes at Apply
inline constexpr uint32_t kTuningResolveFlightTime = 4320;  ///< i16: the activity re-solves above it
inline constexpr uint32_t kTuningTakeOffKindA = 1052;       ///< i32: swapped with B on a mirrored grab
inline constexpr uint32_t kTuningTakeOffKindB = 1088;

/// Her candidate markup while its owner lives; null otherwise.
Markup* LiveCandidateMarkup(const Player& player);

/// The layer of her layered player that the controller's definition names; null without one.
AnimLayer* ControllerAnimLayer(const StateControl* ctx);

/// The layer's blend inputs for a jump at velocity `v` by animation kind (11 vertical and
/// lateral, 30 and 35 the jump reach with lateral, others lateral alone) and its mirror bit.
void SetJumpLayerBlend(AnimLayer& layer, Player& player, const Vector3& v, int32_t kind);

/// Where the flight must take her so the take-off request's root motion over `animTime`
/// frames ends on the candidate's attach point; the candidate keeps the take-off offset. A
/// moving target first turns the flight's velocity toward where its point will be after the
/// flight time. The layer's blend inputs follow the landing velocity. Zero without a player.
Vector3 ComputeTakeoffPoint(StateControl* ctx, const AnimSequenceEntry& request, float animTime, AnimLayer& layer,
                            InAirFlight& flight, int32_t takeOffKind);

/// `passes` times: the flight solved onto the take-off point (its time too unless `keepTime`,
/// the candidate and her remaining flight time then taking it), the candidate's velocities
/// from it. With `applyForces` gravity and her body velocity follow.
void SolveInAirFlight(StateControl* ctx, InAirFlight& flight, int32_t passes, bool keepTime, bool applyForces,
                      const AnimSequenceEntry& request, float animTime, AnimLayer& layer, int32_t takeOffKind);

/// Attach kind 231: her in-air target for the candidate's flight (on a markup a player carries,
/// less the time her candidate's jump state already ran).
void SetUpInAirAttach(StateControl* ctx, bool modeFrom133);

}  // namespace zyn
