/*
 * Steps a position along an instance's projected motion and stores the new velocity in the motion,
 * so the next call goes on from there.
 */
#include "game/shell/utilities/PointVelocity.h"

#include "engine/instance/Instance.h"
#include "game/shell/utilities/GroundContacts.h"

namespace zyn {

void AdvanceProjectedMotion(Instance& instance, Vector3& position, float t) {
  ProjectedMotion* motion = GroundContactsSlot().Get().FindMotion(instance);
  if (motion == nullptr) return;
  Vector3& v = motion->velocity;
  const Vector3& a = motion->acceleration;
  const float half = t * t * 0.5f;
  // Must come before v is overwritten: with v.x 3, a.x 2 and t 2, x gains 6 + 4 = 10, then v.x
  // becomes 7.
  position = {position.x + v.x * t + a.x * half, position.y + v.y * t + a.y * half,
              position.z + v.z * t + a.z * half, position.w + v.w * t + a.w * half};
  v = {v.x + a.x * t, v.y + a.y * t, v.z + a.z * t, v.w + a.w * t};
}

}  // namespace zyn
