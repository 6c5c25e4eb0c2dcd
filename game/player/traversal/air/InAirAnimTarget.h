#pragma once
// The animation target of a jump onto a grab point or landing spot: when the animation script
// applies it, it chooses and times the take-off, fall and landing requests of its choice 0,
// solves the flight so the take-off's root motion ends on the target, and sets her gravity and
// body velocity for the flight. Its static helpers are the take-off timing the target uses:
// play rates fitted to spans, the take-off request cut at a wanted frame and the timed start
// of a request list.
//
//   auto target = std::make_unique<zyn::InAirAnimTarget>(flight, takeOffKind, controller0);
//   player->SetAnimTarget(target);   // the script applies it later

#include <cstdint>
#include <memory>

#include "engine/anim/layered/AnimTarget.h"
#include "game/player/handlers/locomotion/InAirTiming.h"
#include "game/player/traversal/air/InAirRequests.h"

namespace zyn {

class StateAnimLayer;
class StateControl;

class InAirAnimTarget final : public AnimTarget {
 public:
  /// Elapsed after an Apply that found no flight time to plan.
  static constexpr float kNoFlight = 10000.0f;

  /// `control` is her controller 0: not owned, it outlives every target of hers.
  InAirAnimTarget(const InAirFlight& flight, int32_t takeOffKind, StateControl* control)
      : flight(flight), takeOffKind(takeOffKind), control(control) {}

  /// Turns her to the candidate heading, chooses and times the requests of choice 0, solves the
  /// flight from the take-off (with flight time), sets gravity and the body velocity toward the
  /// destination and plays the requests; when the layer's first channel ends within the frame,
  /// her body's move that frame ends with it. Nothing without a controller or a player behind it.
  void Apply(AnimLayer& layer) override;

  InAirFlight flight;     ///< the flight as planned when the target was made
  float elapsed = 0.0f;   ///< kNoFlight once applied without flight time
  int32_t takeOffKind;    ///< the take-off's animation kind
  StateControl* control;

  // The take-off timing.
  /// Copies out the request entry at which the running sum of entry times reaches `wanted`
  /// frames, cut there (the last entry whole when none reaches it or nothing is wanted); a cut
  /// entry of a target with a single request of its own also gets the start frame and rate
  /// that end it on time. The frames of the copied entry that play; 0 for an empty list.
  static float ChooseTakeoffRequest(float wanted, InAirRequestEntry* out, const InAirRequestEntry* list,
                                    uint32_t count, bool singleOwnRequest, const InAirBlendFrames& blends);
  /// Starts the list's requests on the layer in order, up to and including the first of the
  /// stop request's animation. With a target flight duration above 0 the rates are fitted to
  /// the flight time t: every request of a list of three or more, and the first of two, by
  /// duration / t; a single request by her stored flight duration / t; the second of two keeps
  /// its rate. A flight of no time leaves every rate as it is.
  static void PlayRequestsTimed(StateAnimLayer& layer, const InAirRequestEntry* list, uint32_t count, float t,
                                float targetDuration, float storedDuration, int32_t stopAnimation);
};

}  // namespace zyn
