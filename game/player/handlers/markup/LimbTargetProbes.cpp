/*
 * Finds the world point a limb lock is to hold by two separate routes. One casts a ray through the
 * end bone along the owner's heading; the other takes two targets from the shared animated pose
 * and solves for a point the chain can reach. The file-wide switch affects only the second route.
 */
#include "game/player/handlers/markup/LimbTargetProbes.h"

#include "engine/anim/ik/LimbLockAnimatedPose.h"
#include "engine/anim/ik/LimbLockController.h"
#include "engine/collision/CollisionWorld.h"
#include "engine/core/math/Angles.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"

namespace zyn::LimbTarget {

namespace limb_target_probes {

bool handOffsetSwitch = false;

Vector3 Offset(const Vector3& p, const Vector3& d, float s) { return {p.x + s * d.x, p.y + s * d.y, p.z + s * d.z, 0.0f}; }

}  // namespace limb_target_probes

using namespace limb_target_probes;

void SetHandOffsetSwitch(bool on) { handOffsetSwitch = on; }
bool HandOffsetSwitch() { return handOffsetSwitch; }

Vector3 SnapPointToSurface(const Instance& instance, const Vector3& bone) {
  const Vector3 d = DirectionFromHeading(instance.rotation.z);
  RayQuery query{};
  // Starting behind the bone lets the ray meet a surface the bone has already passed through: a
  // wall 3 units behind it still lies 7 units along the ray.
  query.start = Offset(bone, d, -kSnapReach);
  query.end = Offset(bone, d, kSnapReach);
  GetCollisionWorld().RayCastQuery(kSnapRayMask, &query, nullptr);
  // The cast leaves its hit point in the query's end, so that is the answer; other hit kinds keep
  // the bone's own position.
  if (query.kind == RayQuery::kStatic || query.kind == RayQuery::kBox) return query.end;
  return bone;
}

Vector3 SnapToSurface(const GenericLimbLockController& lock) {
  const Instance* instance = lock.OwnerInstance();
  Vector3 bone;
  if (instance == nullptr || !lock.EndBonePosition(&bone)) return {};
  return SnapPointToSurface(*instance, bone);
}

Vector3 GetAnimatedBone(const GenericLimbLockController& lock) {
  LimbLockAnimatedPose& pose = GetLimbLockAnimatedPose();
  Vector3 out = {};
  Vector3 first, second;
  Instance* instance = lock.OwnerInstance();
  if (instance != nullptr && pose.TargetPair(lock, &first, &second)) {
    const Player* player = Player::Of(instance);
    if (handOffsetSwitch && player != nullptr) {
      first = Offset(first, player->handOffset, 1.0f);
      second = Offset(second, player->handOffset, -1.0f);
    }
    Vector3 point;
    if (pose.Reach(lock, first, second, activity::UpOf(*instance), &point)) out = point;
  }
  // Runs even when nothing was reached, in which case it is handed the zero vector.
  pose.FinalAdjust(lock, &out);
  return out;
}

}  // namespace zyn::LimbTarget
