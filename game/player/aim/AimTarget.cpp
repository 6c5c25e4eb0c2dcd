/*
 * Fills the player's aim record by one of two routes. UpdateAimPoint sets the aim point alone,
 * while UpdateAimTarget works from the camera view and the aim ray to derive points, distances and
 * the aimed instance and part. Without an owner or the aim-target combat flag, UpdateAimTarget
 * returns before writing, so the record keeps its earlier values. Both routes ask GetAimWorld for
 * what they need to know of the game.
 */
#include "game/player/aim/AimTarget.h"

#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "game/player/aim/AimWorld.h"
#include "game/player/aim/WeaponAim.h"

namespace zyn {

namespace aim_target {

/// How far ahead of her chest the aim point lies.
constexpr float kAimPointReach = 100.0f;
/// How far ahead of the camera the far point lies.
constexpr float kFarReach = 10000.0f;

// Length is in units only if the direction is normalised; w is carried over from the starting
// point.
Vector3 Along(const Vector3& from, const Vector3& direction, float length) {
  return {from.x + direction.x * length, from.y + direction.y * length, from.z + direction.z * length, from.w};
}

float DistanceBetween(const Vector3& a, const Vector3& b) {
  Vector3 span = a;
  span.SubAssign(b);
  return span.Length();
}

}  // namespace aim_target

const Vector3& UpdateAimPoint(Instance& player, AimTarget* target) {
  AimWorld& world = GetAimWorld();
  Vector3 replicated;
  if (world.ReplicatedAimPoint(player, &replicated)) {
    target->aimPoint = replicated;
    return target->aimPoint;
  }
  Vector3 facing;
  if (!world.TargetMarkupDirection(player, &facing)) {
    Matrix matrix;
    player.GetWorldMatrix(matrix);
    // Forward is the negated second row of her world matrix, so an identity matrix faces (0, -1,
    // 0).
    facing = {-matrix.m[1][0], -matrix.m[1][1], -matrix.m[1][2], 0.0f};
  }
  Vector3 chest = player.position;
  chest.z += world.ChestHeight(player);
  target->aimPoint = aim_target::Along(chest, facing, aim_target::kAimPointReach);
  return target->aimPoint;
}

void UpdateAimTarget(WeaponAim& aim, int32_t element, AimTarget* target) {
  if (aim.owner == nullptr || (aim.CombatFlags() & WeaponAim::kCombatAimTargetMode) == 0) return;
  Instance& player = *aim.owner;
  AimWorld& world = GetAimWorld();
  // Cleared up front because only a part hit with a primitive sets it again below.
  target->aimedInstance = {0, 0};
  AimView view;
  world.View(player, &view);
  target->farPoint = aim_target::Along(view.position, view.forward, aim_target::kFarReach);
  const AimResult* result = aim.QueryAim(element, -1.0f);
  if (result != nullptr && result->hit != 0) {
    target->aimDistance = aim_target::DistanceBetween(result->hitPoint, result->origin);
    target->cameraDistance = aim_target::DistanceBetween(result->hitPoint, view.position);
    if (result->hitKind == AimResult::kHitPart) {
      const AimHitFacts hit = world.DescribeHit(player, *result);
      if (hit.hasPrimitive) {
        target->aimedInstance = result->hitInstance;
        target->aimedGroup = hit.group;
        target->aimedPartPosition = result->hitPoint;
      }
    }
    // Even on a hit the aim point stays far out along the view; the nearer surface goes into
    // hitPoint.
    target->aimPoint = target->farPoint;
    target->hitPoint = result->hitPoint;
  } else {
    target->aimDistance = world.Tuning(player).aimRange;
    target->aimPoint = target->farPoint;
    target->hitPoint = target->farPoint;
    target->aimedGroup = -1;
    target->aimedPartPosition = {};
    target->cameraDistance = world.DefaultCameraDistance();
  }
  // Without a query result the camera and its far point stand in, so the part search still has a
  // segment to test.
  const Vector3 start = result != nullptr ? result->origin : view.position;
  const Vector3 end = result != nullptr ? result->endPoint : target->farPoint;
  // This search runs whether or not the ray hit, so aimedPart can be set while aimedInstance is
  // empty.
  if (!world.NearestAimedPart(player, start, end, &target->aimedPart, &target->aimedPartIndex)) {
    target->aimedPart = {0, 0};
    target->aimedPartIndex = -1;
  }
  // On a miss this differs from hitPoint: it takes the ray's own end, not the camera's far point,
  // whenever a result exists.
  target->hitPosition = result != nullptr && result->hit != 0 ? result->hitPoint : end;
}

}  // namespace zyn
