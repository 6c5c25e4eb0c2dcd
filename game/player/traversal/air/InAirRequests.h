#pragma once
// Which of a jump's animation requests play, and how fast, so that they fit her flight: the
// take-off alone, the take-off and landing, or the take-off, fall and landing of choice 0 of
// her in-air target, each sped to end at the flight's apex, its fall point or its end.
//
//   zyn::AnimChoiceEntry list{};
//   zyn::ChooseInAirRequests(choice, lengths, flight, mirrored, &list);

#include <cstdint>

#include "engine/anim/layered/AnimTarget.h"
#include "engine/core/math/Vector.h"

namespace zyn {

/// A planned flight: where it starts, its launch velocity, gravity along z and its time in
/// 30 Hz frames.
struct InAirFlight {
  Vector3 start = {};
  Vector3 velocity = {};
  float gravity = 0.0f;
  float time = 0.0f;
};

/// The least play speed a fit sets.
inline constexpr float kInAirLeastSpeed = 0.01f;
/// At or below this horizontal speed a three-request jump plays without timing.
inline constexpr float kInAirTimedSpeed = 5.0f;

/// A speed fit of a request whose animation is `length` hundredths of a frame long to the
/// frames [a, b]: max(0.01, length x 0.01 / (b - a)); a span of zero or negative length (or
/// not a number) keeps the speed. With `onlyFaster` only a request too long for the span is
/// fitted.
void FitRequestSpeed(AnimSequenceEntry& request, float length, float a, float b, bool onlyFaster);

/// Appends to `out` the requests of `choice` that play for the flight, fitted to it, each with
/// the mirror flag set when `mirrored` and cleared otherwise. `lengths[i]` is request i's
/// animation length in hundredths of a frame. A choice of no or more than three requests adds
/// nothing.
void ChooseInAirRequests(const AnimChoiceEntry& choice, const float* lengths, const InAirFlight& flight,
                         bool mirrored, AnimChoiceEntry* out);

}  // namespace zyn
