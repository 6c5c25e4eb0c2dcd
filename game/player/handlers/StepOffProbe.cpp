/*
 * Finds the floor point for stepping off backward or forward by casting one downward ray, chosen
 * by the move-direction code. A hit stores the point on the player and returns true. A miss,
 * another code or no player returns false and leaves the stored point as it was, so the result
 * must be tested before the point is used.
 */
#include "game/player/handlers/StepOffProbe.h"

#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/TraversalRays.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace step_off_probe {

using namespace activity;

/// The move-direction codes that step back and step forward.
constexpr int32_t kStepBack = 6, kStepForward = 5;
/// Tuning: the step distance (float) and the step height (16-bit).
constexpr uint32_t kStepDistanceTuning = 16, kStepHeightTuning = 2402;
/// The rays' mask, and the distances the two probes keep.
constexpr uint32_t kStepMask = 2365639;
constexpr float kBackProbe = 5.0f, kBackReachExtra = 10.0f, kBackPointDistance = 18.0f;
constexpr float kForwardProbe = 48.0f;

}  // namespace step_off_probe

using namespace step_off_probe;

bool ProbeStepOffPoint(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return false;
  Instance& owner = *ctx->owner;
  const int32_t code = StateControl::SectorFromEntry(ctx);
  const Vector3 back = Negate(ForwardOf(owner));
  TraversalRayHit hit;
  if (code == kStepBack) {
    const Vector3 from = AddScaled(owner.position, back, kBackProbe);
    // A tuned step height of 40 gives a ray 50 long.
    const float length = static_cast<float>(TuningI16(*player, kStepHeightTuning)) + kBackReachExtra;
    if (!CastTraversalRay(&owner, from, {from.x, from.y, from.z - length, 0.0f}, kStepMask, &hit)) return false;
    // Only the height comes from the hit: the ray runs 5 behind her, but the stored point is
    // placed 18 behind her.
    const Vector3 floor = {owner.position.x, owner.position.y, hit.point.z, 0.0f};
    player->stepOffPoint = AddScaled(floor, back, kBackPointDistance);
    return true;
  }
  if (code == kStepForward) {
    const float s = TuningFloat(*player, kStepDistanceTuning);
    Vector3 from = AddScaled(owner.position, ForwardOf(owner), kForwardProbe);
    // Starting s above and ending s below finds floor on either side of the starting height; s =
    // 20 gives a ray 40 long.
    from.z += s;
    if (!CastTraversalRay(&owner, from, {from.x, from.y, from.z - 2.0f * s, 0.0f}, kStepMask, &hit)) return false;
    player->stepOffPoint = hit.point;
    return true;
  }
  return false;
}

}  // namespace zyn
