/*
 * Picks which requests of a jump play and sets their speeds from the flight's apex, fall point and
 * end. Requests are worked on as marked copies and appended in playing order, so the choice passed
 * in stays unchanged.
 */
#include "game/player/traversal/air/InAirRequests.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/Scalar.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace in_air_requests {

constexpr float kLengthToFrames = 0.01f;
/// The fall request starts where the flight has turned 60 degrees below level.
constexpr float kFallAngle = -kPi / 3.0f;

AnimSequenceEntry Marked(AnimSequenceEntry e, bool mirrored) {
  e.flags = static_cast<uint16_t>(mirrored ? (e.flags | kQueueMirrored) : (e.flags & ~kQueueMirrored));
  return e;
}

}  // namespace in_air_requests

void FitRequestSpeed(AnimSequenceEntry& request, float length, float a, float b, bool onlyFaster) {
  const float frames = length * in_air_requests::kLengthToFrames;
  const float span = b - a;
  // A level launch fits the take-off to [0, 0]: no span to fit into, so the speed stays.
  if (!(span > 0.0f)) return;
  if (onlyFaster && !(frames > span)) return;
  // A length of 3000 is 30 frames; over a span of 20 frames the speed becomes 1.5.
  request.speed = std::max(kInAirLeastSpeed, frames / span);
}

void ChooseInAirRequests(const AnimChoiceEntry& choice, const float* lengths, const InAirFlight& flight,
                         bool mirrored, AnimChoiceEntry* out) {
  namespace ia = in_air_requests;
  const uint32_t count = choice.used;
  if (count == 0 || count > 3) return;
  AnimSequenceEntry r[3];
  for (uint32_t i = 0; i < count; ++i) r[i] = ia::Marked(choice.entries[i], mirrored);
  const float t = flight.time;
  const auto append = [&](uint32_t i) { AppendToChoice(out, r[i]); };
  if (count == 1) {
    append(0);
    return;
  }
  if (count == 2) {
    // Only a take-off longer than the flight is sped up; a shorter one keeps its speed, and the
    // landing is never fitted.
    if (t > 0.0f) FitRequestSpeed(r[0], lengths[0], 0.0f, t, true);
    append(0);
    append(1);
    return;
  }
  const float vz = flight.velocity.z;
  const float g = flight.gravity;
  const float m = std::sqrt(flight.velocity.x * flight.velocity.x + flight.velocity.y * flight.velocity.y);
  // With Sin(0) = 0 this is -vz / g, the moment vertical speed reaches zero: vz = 10 and g = -1
  // give 10. Gravity must not be zero here.
  const float tApex = (Sin(0.0f) - 1.0f) * vz / g;
  // The factor is about -1.866, so the same launch gives 18.66, when vertical speed is about
  // -8.66.
  const float tFall = (Sin(ia::kFallAngle) - 1.0f) * vz / g;
  if (t > 0.0f && m > kInAirTimedSpeed) {
    if (tApex <= 0.0f && tFall > 0.0f) {
      FitRequestSpeed(r[1], lengths[1], tApex, t, false);
      append(1);
      append(2);
    } else if (t < tApex) {
      FitRequestSpeed(r[0], lengths[0], 0.0f, t, false);
      append(0);
    } else {
      FitRequestSpeed(r[0], lengths[0], 0.0f, tApex, false);
      append(0);
      // A flight that lasts past the fall point fits the fall up to that point and then lands; a
      // shorter one stretches the fall to the flight's end and appends no landing.
      if (tFall <= t) {
        FitRequestSpeed(r[1], lengths[1], tApex, tFall, false);
        append(1);
        append(2);
      } else {
        FitRequestSpeed(r[1], lengths[1], tApex, t, false);
        append(1);
      }
    }
  } else if (t <= 0.0f && m > kInAirTimedSpeed && tApex > 0.0f && tFall > 0.0f) {
    // Without a flight time there is no end to fit to, so the apex and fall point set the speeds.
    FitRequestSpeed(r[0], lengths[0], 0.0f, tApex, false);
    append(0);
    FitRequestSpeed(r[1], lengths[1], tApex, tFall, false);
    append(1);
    append(2);
  } else if (vz <= 0.0f) {
    // Not rising at launch, so the take-off is left out and the rest keeps its speed.
    append(1);
    append(2);
  } else {
    append(0);
    append(1);
    append(2);
  }
}

}  // namespace zyn
