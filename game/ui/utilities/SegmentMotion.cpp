#include "game/ui/utilities/SegmentMotion.h"

#include "engine/core/math/Matrix.h"
#include "engine/instance/componentcore/TransformComponent.h"

namespace zyn {
namespace {

const Vector3 kZero{0.0f, 0.0f, 0.0f, 0.0f};

/// The segment's change of translation since the previous frame; false when it has none.
bool SegmentMove(const TransformComponent& transform, int32_t segment, Vector3* move) {
  if (segment < 0 || static_cast<uint32_t>(segment) >= transform.matrixCount) return false;
  const Matrix& now = transform.current[segment];
  const Matrix& before = transform.previous[segment];
  *move = Vector3{now.m[3][0] - before.m[3][0], now.m[3][1] - before.m[3][1], now.m[3][2] - before.m[3][2], 0.0f};
  return true;
}

}  // namespace

bool GetInstanceRootPosition(Vector3* out, const Instance& instance) {
  const TransformComponent* transform = TransformComponent::Of(&instance);
  const Matrix* root = transform != nullptr ? transform->RootMatrix() : nullptr;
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
  const TransformComponent* transform = TransformComponent::Of(&instance);
  if (transform == nullptr || transform->current == nullptr || transform->previous == nullptr ||
      (transform->flags & TransformComponent::kPreviousInvalid) != 0 || frameSeconds <= 0.0f)
    return;
  Vector3 move;
  if (!SegmentMove(*transform, segment, &move)) return;
  float scale = 1.0f / frameSeconds;
  Vector3 second;
  if (otherSegment >= 0 && otherSegment != segment && SegmentMove(*transform, otherSegment, &second)) {
    move = Vector3{move.x + second.x, move.y + second.y, move.z + second.z, 0.0f};
    scale *= 0.5f;
  }
  *out = Vector3{move.x * scale, move.y * scale, move.z * scale, 0.0f};
}

}  // namespace zyn
