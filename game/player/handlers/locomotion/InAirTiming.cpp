/*
 * Fits animation requests and a launch velocity to the time a flight has. One step walks the
 * take-off list to the entry in which the wanted frame falls, another starts the listed requests
 * on a layer at rates stretched or squeezed to the flight, and the last solves the velocity that
 * covers the distance in that time. They hold no state between calls; results go to the caller's
 * entry, the layer or the flight record.
 */
#include "game/player/handlers/locomotion/InAirTiming.h"

#include <algorithm>
#include <cmath>

#include "game/player/PlayerFamily.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/traversal/air/InAirAnimTarget.h"

namespace zyn {

namespace in_air_timing {

/// Lengths are kept in hundredths of a frame.
constexpr float kLengthHundredths = 100.0f;
/// A rest of the cut entry below this many frames is played by speeding the entry up.
constexpr float kShortRest = 5.0f;

// The frames an entry plays at its rate.
float EntryTime(const InAirRequestEntry& e) { return e.rate != 0.0f ? e.length / (e.rate * kLengthHundredths) : 0.0f; }

}  // namespace in_air_timing

using namespace in_air_timing;

void InAirAnimTarget::PlayRequestsTimed(StateAnimLayer& layer, const InAirRequestEntry* list, uint32_t count, float t,
                                        float targetDuration, float storedDuration, int32_t stopAnimation) {
  if (list == nullptr) return;
  for (uint32_t i = 0; i < count; ++i) {
    // Works on a copy, so the caller's list keeps its own rates and can be played again.
    InAirRequestEntry copy = list[i];
    // A flight of no time has no rate to fit: the requests play as they are.
    if (targetDuration > 0.0f && t > 0.0f) {
      // With three or more requests each one is scaled; with two only the first is, and the second
      // keeps its rate. A target duration of 30 over t = 20 plays 1.5 times as fast.
      if (count >= 3 || (count == 2 && i == 0)) {
        copy.rate *= targetDuration / t;
      } else if (count == 1) {
        copy.rate *= storedDuration / t;
      }
    }
    layer.StartRequest(copy.animation, copy.rate, copy.startFrame);
    // The stop animation is itself started; only the requests after it are left out.
    if (copy.animation == stopAnimation) return;
  }
}

float InAirAnimTarget::ChooseTakeoffRequest(float wanted, InAirRequestEntry* out, const InAirRequestEntry* list,
                                            uint32_t count, bool singleOwnRequest, const InAirBlendFrames& blends) {
  // `*out` stays unwritten here, so a caller must not rely on it after an empty list.
  if (count == 0 || list == nullptr) return 0.0f;
  if (wanted > 0.0f) {
    float sum = 0.0f;
    for (uint32_t i = 0; i < count; ++i) {
      const float time = EntryTime(list[i]);
      // Entries that take no time, such as those with rate 0, are passed over, which also protects
      // the division below.
      if (sum + time >= wanted && time > 0.0f) {
        *out = list[i];
        const float into = wanted - sum;
        // Converts flight frames into the animation's own frames: length 4000 at rate 2 lasts 20
        // frames, and a cut 6 frames in gives 40 x 6 / 20 = 12.
        const float result = out->length / kLengthHundredths * into / time;
        if (singleOwnRequest) {
          const float blend = blends.Of(out->animation);
          const float rest = into - blend;
          out->blendFrames = blend;
          if (rest > kShortRest && rest > time) {
            out->startFrame = std::floor(std::fmod(rest, time));
          } else if (rest > kShortRest) {
            // Starts late enough to leave just the rest to play: time 20, cut at 16 and blend 3
            // leave 13, so it starts at 7.
            out->startFrame = std::floor(time - rest);
          } else {
            // With wanted 6 and blend 3 the rest is 3, so the rate grows by 8 / 6 and a 20-frame
            // entry starts at 15.
            out->rate *= (blend + kShortRest) / wanted;
            out->startFrame = std::floor(time - kShortRest);
          }
        }
        return result;
      }
      sum += time;
    }
  }
  *out = list[count - 1];
  return out->length / kLengthHundredths;
}

// Solves d = v x t + g x t x t / 2 for v, so only the vertical part carries a gravity term. A
// distance of 30 in 10 frames needs 3 per frame. The instance and the last flag are not read.
void Flight::SolveVelocity(Instance&, const Vector3& target, FlightRecord& flight, bool) {
  const float t = flight.time;
  if (!(t > 0.0f)) return;
  const Vector3 d = {target.x - flight.origin.x, target.y - flight.origin.y, target.z - flight.origin.z, 0.0f};
  flight.velocity = {d.x / t, d.y / t, (d.z - t * t * kDefaultGravity * 0.5f) / t, 0.0f};
}

}  // namespace zyn
