#pragma once
// What the IK components read from and tell the instances they belong to: the owner's current
// bone matrices, other instances' bone matrices for targets that follow a bone, and the owner's
// drawable and attached children after the solved bones are written. Until the instance layer
// installs its own, the least parts know no instance (no matrices, targets left where they were).
//
//   zyn::ScopedService<zyn::IKInstanceParts> use(zyn::IKInstancePartsSlot(), fake);

#include <cstdint>

#include "engine/core/events/EventManager.h"
#include "engine/core/statics/Service.h"

namespace zyn {

struct Matrix;

class IKInstanceParts {
 public:
  virtual ~IKInstanceParts() = default;
  /// The owner's current bone matrices from bone 0 on; null when it has none.
  virtual Matrix* BoneMatrices(InstanceHandle owner) = 0;
  /// The world matrix of `bone` of `target`; false when the handle no longer resolves.
  virtual bool BoneWorldMatrix(InstanceHandle target, int32_t bone, Matrix* out) = 0;
  /// The current transform matrix of `bone` of `target`; null when there is none.
  virtual const Matrix* TransformBoneMatrix(InstanceHandle target, int32_t bone) = 0;
  /// The write-back step ran for the owner: its drawable takes the new matrices.
  virtual void RefreshDrawable(InstanceHandle owner) = 0;
  /// The write-back changed bones: the owner's attached children follow them.
  virtual void UpdateAttachedChildren(InstanceHandle owner) = 0;
};

/// The parts in force.
ServiceSlot<IKInstanceParts>& IKInstancePartsSlot();

}  // namespace zyn
