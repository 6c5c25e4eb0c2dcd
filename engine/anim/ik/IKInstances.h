#pragma once
// IK components of placed instances: made at birth from the object's "IKComponent" definition
// (an IK set-up record) over the current model's skeleton and the transform's matrices, and
// freed at removal. `InstanceIKParts` answers the IK components' questions from the instances'
// transform components; the game installs it.
//
//   zyn::IKComponentArray* ik = zyn::GetAnimationRuntime().IKComponents();
//   zyn::StartIKInstance(ik, deer);    // before the graph starts, so its IK nodes find the chains
//   ...
//   zyn::DestroyIKInstance(ik, deer);

#include "engine/anim/ik/IKComponentArray.h"
#include "engine/anim/ik/IKInstanceParts.h"

namespace zyn {

class Instance;

/// The owner's IK component in `array` (the one it has, or a new one); null without an array,
/// when its object has no "IKComponent" definition, its model no bones, its transform fewer
/// matrices than bones, or the set-up is refused (logged by the array).
IKComponent* StartIKInstance(IKComponentArray* array, Instance& owner);
/// Frees the owner's IK component (nothing when it has none or there is no array).
void DestroyIKInstance(IKComponentArray* array, const Instance& owner);

/// The IK components' view of the instances, through their transform components.
class InstanceIKParts final : public IKInstanceParts {
 public:
  Matrix* BoneMatrices(InstanceHandle owner) override;
  bool BoneWorldMatrix(InstanceHandle target, int32_t bone, Matrix* out) override;
  const Matrix* TransformBoneMatrix(InstanceHandle target, int32_t bone) override;
  void RefreshDrawable(InstanceHandle owner) override;
  void UpdateAttachedChildren(InstanceHandle owner) override;
};

}  // namespace zyn
