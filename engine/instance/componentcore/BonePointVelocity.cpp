/*
 * Finds the velocity of a point riding a bone by carrying it from the bone's previous pose to the
 * current one and dividing the displacement by dt.
 */
#include "engine/instance/componentcore/BonePointVelocity.h"

#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/TransformComponent.h"

namespace zyn {

// out must not alias point, as it is zeroed before point is read. dt must not be zero.
void GetBonePointVelocity(Vector3* out, const Vector3& point, Instance* instance, int32_t bone, float dt) {
  *out = {};
  const TransformComponent* transform = TransformComponent::Of(instance);
  if (transform == nullptr || transform->current == nullptr || transform->previous == nullptr || bone < 0 ||
      static_cast<uint32_t>(bone) >= transform->matrixCount) {
    return;
  }
  const Matrix& previous = transform->previous[bone];
  const Matrix& current = transform->current[bone];
  // Rows are the axes (points are row vectors): the point's bone-space coordinates are its
  // dot products with P's axes, and the same coordinates on C's axes give it after the turn.
  const Vector4& from = reinterpret_cast<const Vector4&>(previous.m[3]);
  const Vector4& to = reinterpret_cast<const Vector4&>(current.m[3]);
  const Vector3 r = {point.x - from.x, point.y - from.y, point.z - from.z, point.w - from.w};
  Vector3 turned = {};
  for (int axis = 0; axis < 3; ++axis) {
    const float* p = previous.m[axis];
    // The dot product gives a true coordinate only for perpendicular axes of unit length. Example:
    // r = (1, 0, 0) and a quarter turn taking the x axis to (0, 1, 0) give turned = (0, 1, 0);
    // with a still origin and dt 0.5 the velocity is (-2, 2, 0).
    const float local = r.x * p[0] + r.y * p[1] + r.z * p[2];
    const float* c = current.m[axis];
    turned = {turned.x + local * c[0], turned.y + local * c[1], turned.z + local * c[2], turned.w + local * c[3]};
  }
  out->x = (to.x - from.x + (turned.x - r.x)) / dt;
  out->y = (to.y - from.y + (turned.y - r.y)) / dt;
  out->z = (to.z - from.z + (turned.z - r.z)) / dt;
  out->w = (to.w - from.w + (turned.w - r.w)) / dt;
}

void GetCarriedPointVelocity(Vector3* out, Instance* carried, Instance* carrier, int32_t bone, float dt) {
  if (carried == nullptr) {
    *out = {};
    return;
  }
  // The previous position is the one that belongs with the carrier's previous pose.
  GetBonePointVelocity(out, carried->previousPosition, carrier, bone, dt);
}

}  // namespace zyn
