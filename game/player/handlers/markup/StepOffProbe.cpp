/*
 * Casts downward rays near the player to answer two separate questions: where a step off an edge
 * puts her, and whether an object of type 3 lies in front of her. The first query chooses its ray
 * by the move-direction code and writes a point into the player only after a hit. The second
 * changes no state and narrows its hit from dynamic shape to owning instance to object type.
 */
#include "game/player/handlers/markup/StepOffProbe.h"

#include "engine/collision/CollisionWorld.h"
#include "engine/collision/EntryInstances.h"
#include "engine/collision/rays/RayHit.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/markup/TraversalRays.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace step_off_probe {

using namespace activity;

/// The move-direction codes that step back and step forward.
constexpr int32_t kMoveStepBack = 6, kMoveStepForward = 5;
/// Tuning: the step distance (float) and the step height (16-bit).
constexpr uint32_t kStepDistanceTuning = 16, kStepHeightTuning = 2402;
/// The rays' mask, and the distances the two probes keep.
constexpr uint32_t kStepMask = 2365639;
constexpr float kBackProbe = 5.0f, kBackReachExtra = 10.0f, kBackPointDistance = 18.0f;
constexpr float kForwardProbe = 48.0f;
/// Tuning of the kind-3 probe: its height, distance ahead and length (floats).
constexpr uint32_t kKind3ProbeHeight = 2244, kKind3ProbeDistance = 2248, kKind3ProbeLength = 2252;
constexpr uint32_t kKind3ProbeMask = 1144263107u;
constexpr uint16_t kKind3ObjectType = 3;

}  // namespace step_off_probe

using namespace step_off_probe;

// On false the player's step-off point keeps whatever an earlier call stored, so the result has to
// be tested before the point is read.
bool ProbeStepOffPoint(StateControl* ctx) {
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return false;
  Instance& owner = *ctx->owner;
  const int32_t code = StateControl::SectorFromEntry(ctx);
  const Vector3 back = Negate(ForwardOf(owner));
  TraversalRayHit hit;
  if (code == kMoveStepBack) {
    const Vector3 from = AddScaled(owner.position, back, kBackProbe);
    // A step height of 40 gives a ray 50 long, ending 50 below her own position.
    const float length = static_cast<float>(TuningI16(*player, kStepHeightTuning)) + kBackReachExtra;
    if (!CastTraversalRay(&owner, from, {from.x, from.y, from.z - length, 0.0f}, kStepMask, &hit)) return false;
    // Only the height comes from the hit; x and y are hers, so the 18 back is measured from her
    // and not from the ray's start.
    const Vector3 floor = {owner.position.x, owner.position.y, hit.point.z, 0.0f};
    player->stepOffPoint = AddScaled(floor, back, kBackPointDistance);
    return true;
  }
  if (code == kMoveStepForward) {
    const float s = TuningFloat(*player, kStepDistanceTuning);
    // The ray is centred on her height: with s at 30 it runs from 30 above her to 30 below,
    // finding floors on either side of her level.
    Vector3 from = AddScaled(owner.position, ForwardOf(owner), kForwardProbe);
    from.z += s;
    if (!CastTraversalRay(&owner, from, {from.x, from.y, from.z - 2.0f * s, 0.0f}, kStepMask, &hit)) return false;
    player->stepOffPoint = hit.point;
    return true;
  }
  return false;
}

bool HasKind3ObjectAhead(Instance& instance) {
  const Player* player = Player::Of(&instance);
  if (player == nullptr) return false;
  Vector3 from = AddScaled(instance.position, ForwardOf(instance), TuningFloat(*player, kKind3ProbeDistance));
  from.z += TuningFloat(*player, kKind3ProbeHeight);
  from.w = 0.0f;
  const Vector3 to = {from.x, from.y, from.z - TuningFloat(*player, kKind3ProbeLength), 0.0f};
  SimpleRayHit found{};
  if (!RayCastGameWorld(kKind3ProbeMask, from, to, &found, nullptr)) return false;
  // Static world hits end here, and the entry must be non-null before it is dereferenced for the
  // lookup.
  if (found.hit.kind != kRayHitDynamic || found.hit.entry == nullptr) return false;
  Instance* struck = nullptr;
  const CollisionPrimRef* primitive = nullptr;
  if (!GetEntryInstances().GetShapeUser(*found.hit.entry, &struck, &primitive) || struck == nullptr) return false;
  return struck->objectData != nullptr && struck->objectData->objectType == kKind3ObjectType;
}

}  // namespace zyn
