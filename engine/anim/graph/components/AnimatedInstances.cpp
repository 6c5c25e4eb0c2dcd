/*
 * Carries an instance's animation through its life: starting it, advancing it each frame,
 * restarting it and writing its pose into the transform's matrices. Advancing moves only the graph
 * and marks the transform dirty; the matrices are written later, when the transform rebuild asks
 * for the pose. Owners in a shared handle list are left out of the general advance because their
 * family drives them.
 */
#include "engine/anim/graph/components/AnimatedInstances.h"

#include <algorithm>
#include <vector>

#include "engine/anim/graph/components/AnimatedComponentArray.h"
#include "engine/core/skinning/SkeletonSegment.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/InstanceTransforms.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/instance/componentcore/TransformComponent.h"

namespace zyn {

namespace {

// The owner's current model when it has bones, or null.
const ObjectModel* SkinnedModelOf(const Instance& owner) {
  const ObjectModel* model = CurrentModelRecord(owner);
  return model != nullptr && model->bones != nullptr && model->boneCount != 0 ? model : nullptr;
}

// The owners whose family advances their animation (few: the players).
std::vector<InstanceHandle>& FamilyAnimated() {
  static std::vector<InstanceHandle> owners;
  return owners;
}

}  // namespace

AnimatedComponent* StartAnimatedInstance(Instance& owner) {
  if (AnimatedComponent* existing = FindAnimatedComponent(owner)) return existing;
  // Creation would accept a null set and take up a slot for a component that only holds the rest
  // pose, so owners without a set are turned away here.
  if (FindAnimGraphSetOf(owner) == nullptr) return nullptr;
  const ObjectModel* model = SkinnedModelOf(owner);
  if (model == nullptr) return nullptr;
  AnimatedComponent* animated = CreateAnimatedComponent(owner, Skeleton(model->bones.Get(), model->boneCount));
  if (animated != nullptr) animated->StartGraph(false);
  return animated;
}

void AdvanceAnimatedComponent(AnimatedComponent& animated, float frameTime) {
  // A model switch since the last frame brings its own skeleton; a model without bones keeps
  // the one the component has.
  if (const ObjectModel* model = animated.Owner() != nullptr ? SkinnedModelOf(*animated.Owner()) : nullptr) {
    // Handed over every frame; the component ignores it unless it differs from the skeleton last
    // given.
    animated.RefreshSkeleton(Skeleton(model->bones.Get(), model->boneCount));
  }
  animated.Advance(frameTime);
  if (TransformComponent* transform = TransformComponent::Of(animated.Owner())) {
    transform->flags |= TransformComponent::kDirty;
  }
}

void AdvanceAnimatedInstances(float frameTime) {
  ForEachAnimatedComponent([frameTime](AnimatedComponent& animated) {
    // Without this skip, such an owner would advance twice in a frame.
    if (animated.Owner() != nullptr && IsAnimatedByFamily(*animated.Owner())) return;
    AdvanceAnimatedComponent(animated, frameTime);
  });
}

void SetAnimatedByFamily(const Instance& owner) {
  // Marking an owner again leaves its single entry as it is.
  if (!IsAnimatedByFamily(owner)) FamilyAnimated().push_back(HandleOf(&owner));
}

bool IsAnimatedByFamily(const Instance& owner) {
  const InstanceHandle handle = HandleOf(&owner);
  return std::find(FamilyAnimated().begin(), FamilyAnimated().end(), handle) != FamilyAnimated().end();
}

void ForgetAnimatedByFamily(const Instance& owner) {
  const InstanceHandle handle = HandleOf(&owner);
  std::erase(FamilyAnimated(), handle);
}

void ForgetAllAnimatedByFamily() { FamilyAnimated().clear(); }

// True when the owner had a transform or an animated component to reset; either one is enough.
bool RestartInstanceAnimation(Instance& owner) {
  bool restarted = false;
  if (TransformComponent* transform = TransformComponent::Of(&owner)) {
    BuildRestPoseMatrices(owner);
    // The previous matrices still belong to the pose before the restart, so they are flagged
    // invalid along with the request for a rebuild.
    transform->flags |= TransformComponent::kPreviousInvalid | TransformComponent::kDirty;
    restarted = true;
  }
  if (AnimatedComponent* animated = FindAnimatedComponent(owner)) {
    animated->RestartGraph();
    restarted = true;
  }
  return restarted;
}

bool PoseAnimatedInstance(Instance& owner, Matrix* bones, uint32_t count) {
  AnimatedComponent* animated = FindAnimatedComponent(owner);
  const TransformComponent* transform = TransformComponent::Of(&owner);
  // BuildPose leaves target[0] for the world slot and writes bone 0 to target[1], so the pointer
  // passed below is moved back by rootOffset: with an offset of 1, target[1] is bones[0]. An
  // offset of 0 leaves no world slot in front. Any array other than the transform's current one is
  // refused, as is a count below the skeleton's bone count, which the write would overrun.
  if (animated == nullptr || transform == nullptr || transform->rootOffset == 0 || bones != transform->current ||
      count < animated->GetSkeleton()->GetBoneCount()) {
    return false;
  }
  // Built inline: the rebuild finishes the transform (copies to the previous array, attaches
  // children) right after this returns.
  animated->BuildPose(bones - transform->rootOffset);
  return true;
}

}  // namespace zyn
