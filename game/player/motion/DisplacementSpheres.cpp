/*
 * Feeds AddDisplacementPair with two spheres at a time, sized by how fast their points moved
 * between last frame and this one. The entry point takes one of two paths: a player who is not
 * local gets a pair from her drawable's bounds, while a local one has her chain list, skeleton and
 * two sets of matrices gathered for the chain walk. Both paths size their spheres with the same
 * radius function, so they depend on the previous position or matrices still being last frame's
 * when this runs. Whatever is missing on the way ends the call with no pair added.
 */
#include "game/player/motion/DisplacementSpheres.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/graph/components/AnimatedComponent.h"
#include "engine/anim/graph/components/AnimatedComponentArray.h"
#include "engine/anim/graph/pose/PoseBuffer.h"
#include "engine/core/skinning/SkeletonSegment.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/drawing/Drawable.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/world/drawing/DisplacementPairs.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/player/Player.h"

namespace zyn {

namespace displacement_spheres {

// A point moving this fast (units per frame step) or faster gets the largest sphere.
constexpr float kFullSpeed = 300.0f;
constexpr float kLargestRadius = 20.0f;

Vector3 PointOf(const Matrix& matrix) {
  Vector3 point = matrix.GetTranslation();
  point.w = 0.0f;
  return point;
}

// The upright pair through the drawable's bounds (a sphere or a box around her position).
void EmitBoundsPair(const Instance& instance, InstanceDrawable& drawable, float frameStep) {
  BoundingVolume bounds;
  drawable.GetBoundingVolume(bounds);
  // The bounds count as offsets from her position and are added without her rotation. A box from z
  // 0 to 180 on a player at z 50 gives ends at 50 and 230.
  Vector3 centre = instance.position;
  float low = instance.position.z;
  float high = instance.position.z;
  if (bounds.kind == BoundingVolume::kBox) {
    centre.x += 0.5f * (bounds.minimum.x + bounds.maximum.x);
    centre.y += 0.5f * (bounds.minimum.y + bounds.maximum.y);
    low += bounds.minimum.z;
    high += bounds.maximum.z;
  } else {
    centre.x += bounds.centre.x;
    centre.y += bounds.centre.y;
    // A sphere centred 90 above her with radius 100, on a player at z 50, gives ends at 40 and
    // 240.
    low += bounds.centre.z - bounds.radius;
    high += bounds.centre.z + bounds.radius;
  }
  // Both ends share one radius because it is measured on her position, not on the bounds.
  const float radius = DisplacementRadius(instance.position, instance.previousPosition, frameStep);
  AddDisplacementPair({centre.x, centre.y, low, 0.0f}, radius, {centre.x, centre.y, high, 0.0f}, radius);
}

}  // namespace displacement_spheres

float DisplacementRadius(const Vector3& current, const Vector3& previous, float frameStep) {
  using namespace displacement_spheres;
  // The negated test also catches a NaN step, and it keeps the division below from a zero.
  if (!(frameStep > 0.0f)) return 0.0f;
  const float speed = Distance(current, previous) / frameStep;
  // The root lifts slow motion: 75 units in one step is a quarter of full speed but gives half the
  // radius, 10.
  return kLargestRadius * std::sqrt(std::min(1.0f, speed / kFullSpeed));
}

void EmitDisplacementChains(const BoneWeightRange* chains, const DisplacementBones& bones, float frameStep) {
  using namespace displacement_spheres;
  // Signed, so that negative bone and parent indices compare as negative.
  const int32_t count = static_cast<int32_t>(bones.count);
  // The list carries no length, so it must end with an entry whose first bone is out of range.
  for (const BoneWeightRange* chain = chains; chain->first >= 0 && chain->first < count; ++chain) {
    if (chain->weight == 0.0f) continue;
    // A chain from 5 to 40 on a 30-bone skeleton stops at bone 29.
    const int32_t last = std::min<int32_t>(chain->last, count - 1);
    for (int32_t bone = chain->first; bone <= last; ++bone) {
      const int32_t parent = bones.bones[bone].parent;
      // A bone without a usable parent adds no pair of its own, but can still be the parent end of
      // its children's pairs.
      if (parent < 0 || parent >= count) continue;
      const Vector3 parentNow = PointOf(bones.current[parent]);
      const Vector3 boneNow = PointOf(bones.current[bone]);
      // The weight applies after the speed cap, so 0.5 at full speed gives 10, and a weight above
      // 1 would exceed 20.
      AddDisplacementPair(
          parentNow, DisplacementRadius(parentNow, PointOf(bones.previous[parent]), frameStep) * chain->weight,
          boneNow, DisplacementRadius(boneNow, PointOf(bones.previous[bone]), frameStep) * chain->weight);
    }
  }
}

void Player::EmitDisplacementSpheres(bool local) {
  using namespace displacement_spheres;
  if (instance == nullptr) return;
  const float frameStep = GetShellNeighbour().FrameTime();
  if (!local) {
    if (InstanceDrawable* drawable = InstanceDrawable::Of(instance)) EmitBoundsPair(*instance, *drawable, frameStep);
    return;
  }
  AnimatedComponent* animated = FindAnimatedComponent(*instance);
  const TransformComponent* transform = TransformComponent::Of(instance);
  if (animated == nullptr || transform == nullptr || transform->current == nullptr || transform->previous == nullptr)
    return;
  // The component answers the full-body list when the object has no such list: no chains.
  const BoneWeightRange* chains = animated->GetBoneRanges(kDisplacementChainList);
  if (chains == kDefaultBoneRanges) return;
  const Skeleton* skeleton = animated->GetSkeleton();
  if (skeleton == nullptr || skeleton->GetBones() == nullptr) return;
  // The smaller count keeps each index valid in both the bone records and the matrices.
  const DisplacementBones bones{skeleton->GetBones(), std::min(skeleton->GetBoneCount(), transform->matrixCount),
                                transform->current, transform->previous};
  EmitDisplacementChains(chains, bones, frameStep);
}

}  // namespace zyn
