#pragma once
// The timing of a flight onto a target: the take-off request cut at the frame the flight wants,
// the requests started at the rates that fit the flight, and the launch velocity that carries her from the flight's origin onto the target.
//
// The helpers that work on these are static members of InAirAnimTarget (traversal); the play
// rate that fits a request into a span of the flight is FitRequestSpeed (InAirRequests.h).
//
//   zyn::InAirRequestEntry takeOff;
//   const float frames = zyn::InAirAnimTarget::ChooseTakeoffRequest(wanted, &takeOff, list, count, own, blends);
//   zyn::Flight::SolveVelocity(*hero, target, flight, false);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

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

namespace Flight {

/// The launch velocity from the flight's origin onto the target under gravity in the flight's
/// time (the time is kept). The speed-limited solve that would also choose the time belongs to
/// her jump search, which does not take a flight record yet: without the direct-launch flag or
/// `keepTime` the flight is solved the same way. A flight without time is left alone.
void SolveVelocity(Instance& instance, const Vector3& target, FlightRecord& flight, bool keepTime);

}  // namespace Flight
}  // namespace zyn
