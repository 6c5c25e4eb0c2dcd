#pragma once
// The anchored camera's block of a camera data record (design data, 164 bytes): where the
// camera sits behind an attach point of its instance, how it looks, and the limits and speeds
// of the player's look-around, dolly, shift and zoom. Angles are in degrees.
//
//   const auto* data = static_cast<const zyn::AnchoredCameraData*>(kindBlock);
//   zyn::AnchoredCameraStateFromData(&state, *data, owner, {0, 0}, 0, previous);

#include <cstddef>
#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle

namespace zyn {

class Instance;
struct CameraState;

struct AnchoredCameraData {
  int32_t anchorId;  ///< attach point of the anchor on the owning instance
  float distance;    ///< behind the anchor
  float lateral;
  float height;
  float pitch;       ///< degrees
  float yaw;
  float roll;
  float fieldOfView;
  float lookAtFrequency;  ///< smoothing of the look-at point, hertz
  float lookAtDamping;
  uint8_t freezeAfterFirstFrame;
  uint8_t frameAtActivation;  ///< use the owner's frame captured at activation
  uint8_t worldFrame;         ///< use the world frame
  uint8_t lookAtOwner;        ///< look at the owner when no look-at target is set
  uint8_t keepPreviousPosition;  ///< stay where the previous camera handed over
  uint8_t unused0[3];
  float dollySpeed;
  float distanceMaximum;
  float distanceMinimum;
  float lateralSpeed;
  float lateralMaximum;
  float lateralMinimum;
  float heightSpeed;
  float heightMaximum;
  float heightMinimum;
  float lookPitchSpeed;
  float lookPitchMaximum;  ///< degrees
  float lookPitchMinimum;
  float lookYawSpeed;
  uint8_t yawLimitsOn;
  uint8_t unused1[3];
  float lookYawMinimum;  ///< degrees
  float lookYawMaximum;
  float zoomSpeed;
  float fieldOfViewMaximum;  ///< degrees
  float fieldOfViewMinimum;
  uint8_t inputEnables[6];  ///< dolly, lateral, height, look pitch, look yaw, zoom
  uint8_t invertLookYaw;
  uint8_t invertLookPitch;
  uint8_t autoReturnMode;  ///< 1: the look-around returns to the centre after a delay
  uint8_t returnBySpring;
  uint8_t unused2[2];
  float autoReturnDelay;
  float autoReturnTime;
  int32_t autoReturnCurve;
  float springMaxSpeed;
  float springDamping;
  float springFrequency;
  float springMass;
};
static_assert(sizeof(AnchoredCameraData) == 164);
static_assert(offsetof(AnchoredCameraData, fieldOfView) == 28 && offsetof(AnchoredCameraData, freezeAfterFirstFrame) == 40);
static_assert(offsetof(AnchoredCameraData, keepPreviousPosition) == 44 && offsetof(AnchoredCameraData, dollySpeed) == 48);
static_assert(offsetof(AnchoredCameraData, lookYawSpeed) == 96 && offsetof(AnchoredCameraData, yawLimitsOn) == 100);
static_assert(offsetof(AnchoredCameraData, lookYawMinimum) == 104 && offsetof(AnchoredCameraData, inputEnables) == 124);
static_assert(offsetof(AnchoredCameraData, invertLookYaw) == 130 && offsetof(AnchoredCameraData, returnBySpring) == 133);
static_assert(offsetof(AnchoredCameraData, autoReturnDelay) == 136 && offsetof(AnchoredCameraData, springMass) == 160);

/// The camera an anchored camera block gives for `instance` without making a controller:
/// behind the anchor in the instance's frame (the world's with worldFrame), looking along the
/// instance turned by the data's angles, or at the look-at target's attach point (the owner's
/// with lookAtOwner) when one is valid; at the previous state's position with
/// keepPreviousPosition. Finalized without shakes.
void AnchoredCameraStateFromData(CameraState* out, const AnchoredCameraData& data, Instance* instance,
                                 InstanceHandle lookAtTarget, int32_t lookAtAttachId, const CameraState& previous);

}  // namespace zyn
