/*
 * Holds the pose service slot, built on first call around the least answer.
 */
#include "engine/anim/ik/LimbLockAnimatedPose.h"

namespace zyn {

ServiceSlot<LimbLockAnimatedPose>& LimbLockAnimatedPoseSlot() {
  static LeastLimbLockAnimatedPose least;
  static ServiceSlot<LimbLockAnimatedPose> slot(least);
  return slot;
}

}  // namespace zyn
