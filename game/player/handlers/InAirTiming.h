#pragma once
// The timing of a flight onto a target: the play rates that fit an in-air animation request
// into the frames a flight leaves it, the take-off request cut at the frame the flight wants,
// the requests started at the rates that fit the flight, and the launch velocity that carries her from the flight's origin onto the target.
//
//   zyn::InAirAnimTarget::SetRateFromDistance(entry, start, end);
//   zyn::InAirRequestEntry takeOff;
//   const float frames = zyn::InAirAnimTarget::ChooseTakeoffRequest(wanted, &takeOff, list, count, own, blends);
//   zyn::Flight::SolveVelocity(*hero, target, flight, false);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
class StateAnimLayer;

/// One entry of an in-air animation request: its animation, length (hundredths of a frame),
/// play rate, blend frames and start frame.
struct InAirRequestEntry {
  int32_t animation = -1;
  float length = 0.0f;
  float rate = 1.0f;
  float blendFrames = 0.0f;
  float startFrame = 0.0f;
};

/// The blend frames the animation set gives an animation.
class InAirBlendFrames {
 public:
  virtual ~InAirBlendFrames() = default;
  virtual float Of(int32_t animation) const = 0;
};

/// A flight: where it starts, its launch velocity and its time in 30 Hz frames.
struct FlightRecord {
  Vector3 origin = {};
  Vector3 velocity = {};
  float time = 0.0f;
};

namespace InAirAnimTarget {

/// The lowest play rate the helpers set.
inline constexpr float kMinimumRate = 0.01f;

/// The rate that plays the entry's length in the frames from a to b; never below 0.01.
void SetRateFromDistance(InAirRequestEntry& entry, float a, float b);
/// As SetRateFromDistance, only when the entry would not fit between a and b at rate 1.
void SetRateIfShorter(InAirRequestEntry& entry, float a, float b);
/// Copies out the request entry at which the running sum of entry times reaches `wanted`
/// frames, cut there (the last entry whole when none reaches it or nothing is wanted); a cut
/// entry of a target with a single request of its own also gets the start frame and rate
/// that end it on time. The frames of the copied entry that play; 0 for an empty list.
float ChooseTakeoffRequest(float wanted, InAirRequestEntry* out, const InAirRequestEntry* list, uint32_t count,
                           bool singleOwnRequest, const InAirBlendFrames& blends);
/// Starts the list's requests on the layer in order, up to and including the first of the stop
/// request's animation. With a target flight duration above 0 the rates are fitted to the
/// flight time t: every request of a list of three or more, and the first of two, by duration
/// / t; a single request by her stored flight duration / t; the second of two keeps its rate.
/// A flight of no time leaves every rate as it is.
void PlayRequestsTimed(StateAnimLayer& layer, const InAirRequestEntry* list, uint32_t count, float t,
                       float targetDuration, float storedDuration, int32_t stopAnimation);

}  // namespace InAirAnimTarget

namespace Flight {

/// The launch velocity from the flight's origin onto the target under gravity in the flight's
/// time (the time is kept). The speed-limited solve that would also choose the time belongs to
/// her jump search, which does not take a flight record yet: without the direct-launch flag or
/// `keepTime` the flight is solved the same way. A flight without time is left alone.
void SolveVelocity(Instance& instance, const Vector3& target, FlightRecord& flight, bool keepTime);

}  // namespace Flight
}  // namespace zyn
