/*
 * Turns a bone-space direction into a world-space segment and finds where it first hits the world.
 */
#include "engine/fx/spawn/BoneRay.h"

#include "engine/collision/CollisionWorld.h"
#include "engine/fx/EffectsVectorMath.h"

namespace zyn {

BoneRay SetUpBoneRay(const Matrix& frame, float scale, const Vector3& direction, bool shortRange) {
  BoneRay ray;
  ray.start = fxmath::TransformPoint(&frame, Vector3{});
  // Scaled before the transform, so the reach is in the bone's units and any scaling in the frame
  // stretches it.
  ray.end = fxmath::TransformPoint(&frame, fxmath::Scale(direction, scale));
  ray.mask = shortRange ? BoneRay::kShortMask : BoneRay::kLongMask;
  ray.type = shortRange ? BoneRay::kShortType : BoneRay::kLongType;
  return ray;
}

Vector3 CastBoneRay(const BoneRay& ray, Instance* ignore) {
  SimpleRayHit hit{};
  return RayCastGameWorld(ray.mask, ray.start, ray.end, &hit, ignore) ? hit.hit.point : ray.end;
}

}  // namespace zyn
