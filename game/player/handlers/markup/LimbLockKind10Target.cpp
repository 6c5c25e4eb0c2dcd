#include "game/player/handlers/markup/LimbLockKind10Target.h"

#include "engine/anim/ik/LimbLockController.h"
#include "engine/instance/Instance.h"
#include "game/player/activities/ActivityAccess.h"

namespace zyn {

Vector3 LimbLock_Kind10Target(GenericLimbLockController& lock) {
  using activity::AddScaled;
  using activity::NormalOrZero;
  using activity::Sub;
  using LimbKind10::kReachLimit;
  const Instance* owner = lock.OwnerInstance();
  Vector3 bone, root, next;
  if (owner == nullptr || !lock.EndBonePosition(&bone) || !lock.BonePosition(0, &root) ||
      !lock.BonePosition(1, &next)) {
    return {};
  }
  // The point the limb is locked to holds it back only while she stands over her root.
  const Vector3 locked = lock.TargetPosition();
  const bool anchored =
      lock.IsEngaged() && Sub(root, owner->position).Length() < kReachLimit && !locked.IsNearZero();

  const Vector3 along = Sub(next, bone);
  if (along.IsNearZero()) return {};
  const Vector3 u = NormalOrZero(along);
  if (!lock.ProbeFrom(bone, u)) return {};
  lock.ProbeFrom(lock.TargetPosition(), u);  // a miss keeps the first hit
  Vector3 p = lock.TargetPosition();
  if (!(Dot3(Sub(p, bone), u) > 0.0f)) return {};
  if (anchored) {
    const Vector3 away = Sub(p, locked);
    if (away.Length() > kReachLimit) p = AddScaled(locked, NormalOrZero(away), kReachLimit);
  }
  lock.SetTarget(p, u);
  return p;
}

}  // namespace zyn
