/*
 * Casts one kind of ray per activity and reduces the outcome to a byte that other code reads. The
 * ground probe writes its byte on the player, the wall probe on the controller's work data. Both
 * are rewritten on each update that finds a player, and each Exit restores the resting value: 1
 * for the ground byte, 0 for the wall byte.
 */
#include "game/player/activities/GroundWallProbes.h"

#include "engine/collision/rays/RayHit.h"
#include "engine/instance/Instance.h"
#include "game/physics/families/water/WaterVolume.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/records/PlayerRecord.h"
#include "game/player/services/reads/PlayerStatusReads.h"
#include "game/player/services/world/PlayerLocomotionWorld.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace ground_wall_probes {

using namespace activity;

constexpr uint32_t kGroundProbeMask = 3414215;
constexpr uint32_t kWallProbeMask = 3543175;
/// The ground probe reaches this many probe lengths.
constexpr float kGroundProbeReach = 4.0f;
/// The collision record type of a movable body.
constexpr int32_t kMovableRecordType = 3;
constexpr int16_t kEntryWallProbeLength = 623;
/// A ray that met a water volume above its surface goes on from this far past the hit.
constexpr float kPastWaterSurface = 1.0f;

}  // namespace ground_wall_probes

void GroundProbe_Update(StateControl* ctx) {
  using namespace ground_wall_probes;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  Instance& owner = *ctx->owner;
  const bool injured = GetPlayerStatusReads().IsHealthLinkInjured(owner);
  // A recorded length of 50 gives a ray of 200 along the ground normal.
  const float length = kGroundProbeReach * TuningFloat(*player, injured ? PlayerRecordField::kInjuredGroundProbeLength
                                                                         : PlayerRecordField::kGroundProbeLength);
  const Vector3 normal = NormalOrZero(player->groundNormal);
  const Vector3 end = AddScaled(owner.position, normal, length);
  PlayerRayHit hit;
  // The hit is filled by the cast, so its fields are tested only after the cast reports one.
  const bool movable = GetPlayerLocomotionWorld().CastRayHit(owner, owner.position, end, kGroundProbeMask, &hit) &&
                       hit.kind == kRayHitDynamic && hit.recordType == kMovableRecordType;
  // A miss counts as blocked too, as does a hit on anything but a movable body.
  player->groundBlocked = movable ? 0 : 1;
}

void GroundProbe_Exit(StateControl* ctx) {
  if (Player* player = activity::PlayerOf(ctx)) player->groundBlocked = 1;
}

void WallProbe_Update(StateControl* ctx) {
  using namespace ground_wall_probes;
  Player* player = PlayerOf(ctx);
  if (player == nullptr) return;
  Instance& owner = *ctx->owner;
  const Vector3 start = BonePoint(owner, TuningInt(*player, PlayerRecordField::kWallProbeBone));
  Vector3 direction;
  StateControl::DirectionFromEntry(&direction, ctx);
  const Vector3 end = AddScaled(start, direction, ReadFloat(ctx, kEntryWallProbeLength, 0.0f));
  PlayerLocomotionWorld& world = GetPlayerLocomotionWorld();
  PlayerRayHit hit;
  bool hitSomething = world.CastRayHit(owner, start, end, kWallProbeMask, &hit);
  if (hitSomething) {
    const WaterVolume* water = FindWaterVolume(hit.instance);
    // A hit at or below the water level stands as a wall hit, as does one on an instance without a
    // water volume.
    if (water != nullptr && hit.point.z > water->level) {
      // The end point stays the same, so the second ray covers only the rest of the first. It is
      // cast once: whatever it meets, even water again, counts as a hit.
      const Vector3 past = AddScaled(hit.point, direction, kPastWaterSurface);
      hitSomething = world.CastRayHit(owner, past, end, kWallProbeMask, &hit);
    }
  }
  ctx->work.status.entry338Byte = hitSomething ? 1 : 0;
}

void WallProbe_Exit(StateControl* ctx) { ctx->work.status.entry338Byte = 0; }

}  // namespace zyn
