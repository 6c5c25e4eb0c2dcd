#pragma once
// What a limb lock's target callback asks of the animated pose: the two target coordinates of
// the lock's chain as the animation poses them, whether the chain reaches them (and where its
// end then lies), and the lock's final adjustment of a target. The IK component keeps no
// animated pose apart from the solved one yet: the least answer has no pair, reaches nothing
// and adjusts nothing, so a callback that asks it finds no target.
//
//   zyn::Vector3 a, b, point;
//   zyn::LimbLockAnimatedPose& pose = zyn::GetLimbLockAnimatedPose();
//   if (pose.TargetPair(lock, &a, &b) && pose.Reach(lock, a, b, up, &point)) ...

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class GenericLimbLockController;

class LimbLockAnimatedPose {
 public:
  virtual ~LimbLockAnimatedPose() = default;
  /// The lock's two target coordinates from the animated pose; false without one.
  virtual bool TargetPair(const GenericLimbLockController& lock, Vector3* first, Vector3* second) = 0;
  /// True with the reach point when the lock's chain reaches the pair about the up axis.
  virtual bool Reach(const GenericLimbLockController& lock, const Vector3& first, const Vector3& second,
                     const Vector3& up, Vector3* point) = 0;
  /// The lock's last adjustment of a target it was handed.
  virtual void FinalAdjust(const GenericLimbLockController& lock, Vector3* target) = 0;
};

class LeastLimbLockAnimatedPose final : public LimbLockAnimatedPose {
 public:
  bool TargetPair(const GenericLimbLockController&, Vector3*, Vector3*) override { return false; }
  bool Reach(const GenericLimbLockController&, const Vector3&, const Vector3&, const Vector3&, Vector3*) override {
    return false;
  }
  void FinalAdjust(const GenericLimbLockController&, Vector3*) override {}
};

ServiceSlot<LimbLockAnimatedPose>& LimbLockAnimatedPoseSlot();
/// The pose in force; never null.
inline LimbLockAnimatedPose& GetLimbLockAnimatedPose() { return LimbLockAnimatedPoseSlot().Get(); }

}  // namespace zyn
