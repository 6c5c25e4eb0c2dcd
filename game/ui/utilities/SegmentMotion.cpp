/*
 * Measures how an instance's segments moved by comparing the current and previous frame's matrices
 * in its transform component. The velocity functions write zero first and return early when the
 * frames cannot be compared, so the caller gets a usable vector but no sign of failure. Dividing
 * by the frame time turns a change per frame into a rate per second.
 */
#include "game/ui/utilities/SegmentMotion.h"

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/instance/componentcore/TransformComponent.h"

namespace zyn {
namespace {

const Vector3 kZero{0.0f, 0.0f, 0.0f, 0.0f};

/// The segment's change of translation since the previous frame; false when it has none.
bool SegmentMove(const TransformComponent& transform, int32_t segment, Vector3* move) {
  // The sign is tested before the cast, since a negative index would become a huge unsigned
  // number.
  if (segment < 0 || static_cast<uint32_t>(segment) >= transform.matrixCount) return false;
  const Matrix& now = transform.current[segment];
  const Matrix& before = transform.previous[segment];
  *move = Vector3{now.m[3][0] - before.m[3][0], now.m[3][1] - before.m[3][1], now.m[3][2] - before.m[3][2], 0.0f};
  return true;
}

/// The transform when both frames' matrices are there and valid; null otherwise.
const TransformComponent* FramedTransform(const Instance& instance) {
  const TransformComponent* transform = TransformComponent::Of(&instance);
  // Both arrays are needed, and the flag is checked because a previous pose marked invalid would
  // show up as false movement.
  if (transform == nullptr || transform->current == nullptr || transform->previous == nullptr ||
      (transform->flags & TransformComponent::kPreviousInvalid) != 0)
    return nullptr;
  return transform;
}

bool InsidePose(const TransformComponent& transform, int32_t segment) {
  return segment >= 0 && static_cast<uint32_t>(segment) < transform.matrixCount;
}

Vector3 Between(const Matrix& from, const Matrix& to) {
  return Vector3{to.m[3][0] - from.m[3][0], to.m[3][1] - from.m[3][1], to.m[3][2] - from.m[3][2], 0.0f};
}

}  // namespace

bool GetInstanceRootPosition(Vector3* out, const Instance& instance) {
  const TransformComponent* transform = TransformComponent::Of(&instance);
  const Matrix* root = transform != nullptr ? transform->RootMatrix() : nullptr;
  // The output is written on failure too, so a caller that ignores the result reads zero and not
  // an old value.
  if (root == nullptr) {
    *out = kZero;
    return false;
  }
  *out = Vector3{root->m[3][0], root->m[3][1], root->m[3][2], 0.0f};
  return true;
}

void GetSegmentVelocity(Vector3* out, const Instance& instance, int32_t segment, int32_t otherSegment,
                        float frameSeconds) {
  *out = kZero;
  const TransformComponent* transform = FramedTransform(instance);
  if (transform == nullptr || frameSeconds <= 0.0f) return;
  Vector3 move;
  if (!SegmentMove(*transform, segment, &move)) return;
  float scale = 1.0f / frameSeconds;
  Vector3 second;
  // A second segment that is negative, the same as the first or outside the pose is ignored,
  // leaving the velocity of the first alone.
  if (otherSegment >= 0 && otherSegment != segment && SegmentMove(*transform, otherSegment, &second)) {
    move = Vector3{move.x + second.x, move.y + second.y, move.z + second.z, 0.0f};
    // Halving the scale averages the two moves: moves of 1 and 3 along x in 0.5 s sum to 4, the
    // scale is 2 x 0.5 = 1, and the velocity is 4, which is the mean move of 2 over 0.5 s.
    scale *= 0.5f;
  }
  *out = Vector3{move.x * scale, move.y * scale, move.z * scale, 0.0f};
}

void GetSegmentAngularVelocity(Vector3* out, const Instance& instance, int32_t segment, int32_t otherSegment,
                               float frameSeconds) {
  *out = kZero;
  const TransformComponent* transform = FramedTransform(instance);
  // Unlike the linear velocity, there is no fallback to one segment here: an invalid second
  // segment leaves the result at zero.
  if (transform == nullptr || frameSeconds <= 0.0f || otherSegment < 0 || !InsidePose(*transform, segment) ||
      !InsidePose(*transform, otherSegment))
    return;
  if (otherSegment == segment) {
    Quaternion now, before, inverse, turn;
    now.FromMatrix(transform->current[segment]);
    before.FromMatrix(transform->previous[segment]);
    QuaternionConjugate(&inverse, before);
    // The current rotation times the inverse of the previous one is the turn made during the
    // frame. The conjugate serves as the inverse because the quaternions come from rotations and
    // have unit length.
    QuaternionMultiply(&turn, now, inverse);
    Vector3 axis;
    float angle = 0.0f;
    turn.ToAxisAngle(&axis, &angle);
    const float rate = angle / frameSeconds;
    *out = Vector3{axis.x * rate, axis.y * rate, axis.z * rate, 0.0f};
    return;
  }
  const Vector3 nowSpan = Between(transform->current[segment], transform->current[otherSegment]);
  const Vector3 beforeSpan = Between(transform->previous[segment], transform->previous[otherSegment]);
  // r: half the span between the segments, averaged over both frames; dr: its change a second.
  const Vector3 r{(nowSpan.x + beforeSpan.x) * 0.25f, (nowSpan.y + beforeSpan.y) * 0.25f,
                  (nowSpan.z + beforeSpan.z) * 0.25f, 0.0f};
  // The 0.5 takes half of the span's change, to match r, which is half of the span.
  const float perSecond = 0.5f / frameSeconds;
  const Vector3 dr{(nowSpan.x - beforeSpan.x) * perSecond, (nowSpan.y - beforeSpan.y) * perSecond,
                   (nowSpan.z - beforeSpan.z) * perSecond, 0.0f};
  // The result is r x dr over r squared. A span going from (2, 0, 0) to (2, 0.2, 0) in 0.1 s gives
  // r = (1, 0.05, 0) and dr = (0, 1, 0), so about 0.998 around z. A turn about the line between
  // the segments does not change the span and is not measured.
  const float length = r.LengthSquared();
  // Segments at the same place give no line to measure, and the division below would be by zero.
  if (length <= 0.0f) return;
  *out = Vector3{(r.y * dr.z - r.z * dr.y) / length, (r.z * dr.x - r.x * dr.z) / length,
                 (r.x * dr.y - r.y * dr.x) / length, 0.0f};
}

}  // namespace zyn
