/*
 * Fills a transform's bone matrices from the model's bind pivots and the instance's position and
 * rotation. Both entry points leave instances with no transform component or a frozen one alone,
 * then share one builder. They differ in the previous matrices: one writes the same pose to both
 * arrays, the other swaps the buffers and rebuilds only the current one.
 */
#include "engine/world/drawing/BindPoseMatrices.h"

#include "engine/core/math/Matrix.h"
#include "engine/core/skinning/SkeletonSegment.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceTransformParts.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/instance/componentcore/TransformComponent.h"

namespace zyn {

namespace {

// Writes the bind-pose matrices into the current (and, when asked, previous) array.
void BuildBindPose(Instance& instance, TransformComponent& transform, const ObjectModel& model, bool previousToo) {
  Matrix placement;
  MatrixFromEulerZYX(&placement, instance.rotation);
  placement.SetTranslation(instance.position);
  // Comes before the early return, so the drawable is marked even when there are no bones or
  // matrices to write.
  InstanceTransformPartsSlot().Get().MarkDrawableTransformDirty(instance);
  if (model.bones == nullptr || transform.current == nullptr) return;
  // The smaller count keeps both arrays in range: 40 bones with 32 matrices write 32, while 20
  // bones leave the matrices from index 20 on as they were.
  const uint32_t count = model.boneCount < transform.matrixCount ? model.boneCount : transform.matrixCount;
  for (uint32_t i = 0; i < count; ++i) {
    const float* pivot = model.bones.Get()[i].pivot;
    Matrix offset;
    offset.BuildTranslation({pivot[0], pivot[1], pivot[2], 0.0f});
    MatrixMultiply(&transform.current[i], placement, offset);
    if (previousToo && transform.previous != nullptr) transform.previous[i] = transform.current[i];
  }
}

}  // namespace

void InitSegmentMatricesFromBindPose(Instance& instance, const ObjectModel& model) {
  TransformComponent* transform = TransformComponent::Of(&instance);
  if (transform == nullptr || (transform->flags & TransformComponent::kFrozen) != 0) return;
  BuildBindPose(instance, *transform, model, true);
}

void ResetSegmentMatricesFromBindPose(Instance& instance, const ObjectModel& model) {
  TransformComponent* transform = TransformComponent::Of(&instance);
  if (transform == nullptr || (transform->flags & TransformComponent::kFrozen) != 0) return;
  // Has to precede the build, which overwrites the current matrices and would otherwise destroy
  // the old pose.
  transform->SwapBuffers();
  BuildBindPose(instance, *transform, model, false);
}

}  // namespace zyn
