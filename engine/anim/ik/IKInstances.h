#pragma once
// IK components of placed instances: made at birth from the object's "IKComponent" definition
// (an IK set-up record) over the current model's skeleton and the transform's matrices, and
// freed at removal. `InstanceIKParts` answers the IK components' questions from the instances'
// transform components; the game installs it.
//
//   zyn::StartIKInstance(deer);        // before the graph starts, so its IK nodes find the chains
//   ...
//   zyn::DestroyIKInstance(deer);

#include "engine/anim/ik/IKComponent.h"
#include "engine/anim/ik/IKInstanceParts.h"

namespace zyn {

class Instance;

/// The owner's IK component (the one it has, or a new one); null when its object has no
/// "IKComponent" definition, its model no bones, its transform no matrices, or the set-up is
/// refused (logged by the array).
IKComponent* StartIKInstance(Instance& owner);
/// Frees the owner's IK component (nothing when it has none).
void DestroyIKInstance(const Instance& owner);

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
