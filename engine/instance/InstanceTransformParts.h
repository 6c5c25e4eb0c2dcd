#pragma once
// What rebuilding an instance's matrices reads and runs of subsystems the instance layer
// sits below: the animation components that pose the bones and read the root back, the
// cinematic handler, the spline and ragdoll components, the model's segments and bones,
// the drawable's transform mark, the network rule and the attached physics body. Until
// those subsystems install theirs, the least parts have none of these (no animation, no
// segments, a root that always writes back) and read the bones from the current model
// record of the instance's mesh component.
//
//   zyn::ScopedService<zyn::InstanceTransformParts> use(zyn::InstanceTransformPartsSlot(), fake);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// One bone of a model's rest pose: its parent (-1: the root) and its offset from it.
struct RestBone {
  int32_t parent = -1;
  Vector3 offset = {};
};

class InstanceTransformParts {
 public:
  /// Bits of the animated component's flags: the root writes the instance position back;
  /// its rotation too.
  static constexpr uint32_t kAnimatedWritesPosition = 0x1;
  static constexpr uint32_t kAnimatedWritesRotation = 0x2;

  /// Groups of the questions below. A parts object whose Features() lacks a group answers
  /// every question of it with "none" for every instance, so the rebuild need not ask.
  /// IsAnimated, EvaluatePose, FindAnimatedFlags, HasNegativePoseByte, SetPoseDriven:
  static constexpr uint32_t kAnimationFeature = 0x1;
  /// IsPosedByCinematic, IsCinematicDrivenPlayer:
  static constexpr uint32_t kCinematicFeature = 0x2;
  /// SplineRootMatrix, FollowsActiveSpline:
  static constexpr uint32_t kSplineFeature = 0x4;
  /// HasRagdoll:
  static constexpr uint32_t kRagdollFeature = 0x8;
  /// NetworkRefusesWriteBack:
  static constexpr uint32_t kNetworkFeature = 0x10;
  /// UpdateAttachedBody:
  static constexpr uint32_t kAttachedBodyFeature = 0x20;
  static constexpr uint32_t kAllFeatures = 0x3F;

  virtual ~InstanceTransformParts() = default;

  /// The groups this parts object may answer for some instance (all unless it says less).
  virtual uint32_t Features() { return kAllFeatures; }

  /// Marks the drawable's transform dirty (nothing without a drawable).
  virtual void MarkDrawableTransformDirty(Instance& instance) = 0;
  /// True when the instance has an animation or an animated component.
  virtual bool IsAnimated(Instance& instance) = 0;
  /// The animated component, else the animation component, evaluates its pose into the
  /// `count` bone matrices; false when the instance has neither.
  virtual bool EvaluatePose(Instance& instance, Matrix* bones, uint32_t count) = 0;
  /// True when the cinematic handler is active and has posed the instance.
  virtual bool IsPosedByCinematic(Instance& instance) = 0;
  /// The matrix of the intro record that drives the root when the instance follows a
  /// spline with its root flag set; null otherwise.
  virtual const Matrix* SplineRootMatrix(Instance& instance) = 0;
  /// True when the instance follows an active spline.
  virtual bool FollowsActiveSpline(Instance& instance) = 0;
  /// True when the instance has a ragdoll component.
  virtual bool HasRagdoll(Instance& instance) = 0;
  /// The bones of the instance's model; 0 without a model.
  virtual uint32_t ModelBoneCount(Instance& instance) = 0;
  /// Bone `index` of the model's rest pose (index below ModelBoneCount).
  virtual RestBone ModelRestBone(Instance& instance, uint32_t index) = 0;
  /// The world matrix of a model segment (kind 1) or segment key (kind 2); false when the
  /// instance has no such segment.
  virtual bool FindSegmentMatrix(Instance& instance, uint8_t kind, int16_t index, Matrix& out) = 0;
  /// The animated component's flags; false without one.
  virtual bool FindAnimatedFlags(Instance& instance, uint32_t& flags) = 0;
  /// True when the animation component reports a negative pose byte.
  virtual bool HasNegativePoseByte(Instance& instance) = 0;
  /// Sets or clears the animation component's pose-driven flag (nothing without one).
  virtual void SetPoseDriven(Instance& instance, bool driven) = 0;
  /// True when the network keeps the root from writing back: not the master, the object
  /// allows network control and the owner's network state refuses.
  virtual bool NetworkRefusesWriteBack(Instance& instance) = 0;
  /// True for a player whose character reports the cinematic-driven state.
  virtual bool IsCinematicDrivenPlayer(Instance& instance) = 0;
  /// Moves the collide component's attached physics body to the instance (nothing without).
  virtual void UpdateAttachedBody(Instance& instance) = 0;
};

/// The parts in force.
ServiceSlot<InstanceTransformParts>& InstanceTransformPartsSlot();
/// The instance layer's own parts (the slot's default), for parts that answer some questions
/// themselves and pass the others on.
InstanceTransformParts& LeastInstanceTransformParts();

}  // namespace zyn
