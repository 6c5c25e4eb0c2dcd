#pragma once
// Head tracking: the player turns her head toward something worth looking at. Each frame her
// per-frame routine picks a look target and calls Player::UpdateHeadTracking with it; the
// look point found (her look-at point, the target's marker, its look matrix, her held aim
// lock's point on it) becomes the head's pitch and yaw relative to her neck, held to her
// limits and her state's overrides, published as "has_headtrack_target", "headtrack_pitch"
// and "headtrack_yaw" and given to her head bone's look controller.
//
//   HeadTrackAngles a = ComputeHeadTrackAngles(input, tuning, &hysteresis);

#include <cstdint>

namespace zyn {

/// Her head-look tuning (her object record places none yet: the defaults hold). Angles in
/// radians; the blend time in the controller's time units.
struct HeadTrackTuning {
  uint32_t headBone = 944;    ///< record offsets of the head, neck and body bone indices
  uint32_t neckBone = 940;
  uint32_t bodyBone = 1008;
  float clearance = 20.0f;
  float horizontalHalfAngle = 1.5707964f;
  float verticalLimit = 1.0471976f;
  float yawLimit = 1.2217305f;
  float pitchLimit = 0.6981317f;
  float largeYaw = 1.0471976f;
  uint16_t blendTime = 300;
};

/// Her state's overrides: yaw, lower and upper pitch limits in degrees (-1: none) and a yaw
/// offset in radians (0: none).
struct HeadTrackOverrides {
  float yawLimit = -1.0f;
  float lowerPitch = -1.0f;
  float upperPitch = -1.0f;
  float yawOffset = 0.0f;
};

/// What the angles are computed from: the neck's and head's yaw and pitch, the direction to
/// the look point, and the horizontal distance from her to it.
struct HeadTrackInput {
  float neckPitch, neckYaw;
  float headYaw;
  float targetPitch, targetYaw;
  float horizontalDistance;
};

struct HeadTrackAngles {
  float pitch;
  float yaw;
  float keptRelativeYaw;  ///< the head's yaw relative to the neck
};

/// A look point nearer than this horizontally (plus the hysteresis) gets no yaw.
inline constexpr float kHeadTrackNearDistance = 10.0f;
/// The hysteresis a near look point raises.
inline constexpr float kHeadTrackHysteresis = 3.0f;

/// The head's angles for a look point; `hysteresis` is her kept value (0 or 3), updated.
HeadTrackAngles ComputeHeadTrackAngles(const HeadTrackInput& input, const HeadTrackTuning& tuning,
                                       const HeadTrackOverrides& overrides, float* hysteresis);

/// The look blend value shared by every player (starts at 1).
float& SharedHeadLookBlend();

}  // namespace zyn
