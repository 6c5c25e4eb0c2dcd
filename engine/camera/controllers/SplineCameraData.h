#pragma once
// The spline camera's block of a camera data record (design data, 168 bytes): look-around
// limits and speeds, the look-at offset, the base values of the spline tracks, the position
// springs, the lag correction, the slide along the path and the auto-return.
//
//   const auto* data = reinterpret_cast<const zyn::SplineCameraData*>(header->KindBlock());

#include <cstddef>
#include <cstdint>

namespace zyn {

struct SplineCameraData {
  float lookYawMaximum;  ///< degrees
  float lookYawMinimum;
  float lookYawSpeed;
  float unused12;
  uint8_t lookYawEnabled;
  uint8_t invertLookYaw;
  uint8_t unused18[2];
  float lookPitchMaximum;  ///< degrees
  float lookPitchMinimum;
  float lookPitchSpeed;
  float unused32;
  uint8_t lookPitchEnabled;
  uint8_t invertLookPitch;
  uint8_t unused38[2];
  float lookAtOffset[3];
  float alongPathDistance;  ///< track 1's base
  float initialYawLook;     ///< degrees
  float initialPitchLook;   ///< degrees
  float roll;               ///< degrees, track 6's base
  float fieldOfView;        ///< degrees, track 2's base
  float orientationSmoothing;
  int32_t attachId;         ///< on the followed instance
  float pullDistance;       ///< track 7's base
  float springDamping;
  float springFrequency;
  float springMass;
  uint8_t smoothFollowed;
  uint8_t unused97[3];
  float unused100;
  uint8_t lookAtFollowed;
  uint8_t lagCorrection;
  uint8_t unused106[2];
  float lagLimits[2];
  float lagScale;
  uint8_t slide;
  uint8_t unused121[3];
  float slideDistance;
  float slideBlendTime;
  float slideTimer;
  uint8_t autoReturnMode;
  uint8_t returnBySpring;
  uint8_t unused138[2];
  float autoReturnDelay;
  float autoReturnTime;
  int32_t autoReturnCurve;
  float lookSpringMaxSpeed;
  float lookSpringDamping;
  float lookSpringFrequency;
  float lookSpringMass;
};
static_assert(sizeof(SplineCameraData) == 168);
static_assert(offsetof(SplineCameraData, lookPitchMaximum) == 20 && offsetof(SplineCameraData, lookPitchEnabled) == 36);
static_assert(offsetof(SplineCameraData, lookAtOffset) == 40 && offsetof(SplineCameraData, alongPathDistance) == 52);
static_assert(offsetof(SplineCameraData, attachId) == 76 && offsetof(SplineCameraData, springDamping) == 84);
static_assert(offsetof(SplineCameraData, smoothFollowed) == 96 && offsetof(SplineCameraData, lookAtFollowed) == 104);
static_assert(offsetof(SplineCameraData, lagLimits) == 108 && offsetof(SplineCameraData, slide) == 120);
static_assert(offsetof(SplineCameraData, slideTimer) == 132 && offsetof(SplineCameraData, autoReturnMode) == 136);
static_assert(offsetof(SplineCameraData, autoReturnDelay) == 140 && offsetof(SplineCameraData, lookSpringMass) == 164);

}  // namespace zyn
