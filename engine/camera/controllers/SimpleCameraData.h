#pragma once
// The simple camera's block of a camera data record (design data, 156 bytes): the pivot, the
// orbit's distance, offset and angles (degrees), the input speeds, enables and limits, the
// collision probes and the auto-turn towards the player's target.
//
//   const auto* data = reinterpret_cast<const zyn::SimpleCameraData*>(header->KindBlock());

#include <cstddef>
#include <cstdint>

namespace zyn {

struct SimpleCameraData {
  /// Order of the input enables.
  enum Input : uint8_t { kDolly, kLateral, kHeight, kPitch, kYaw, kFieldOfView, kInputCount };

  int32_t pivotId;
  float distance;
  float offset[3];  ///< lateral, along the view, height
  float pitch;      ///< degrees
  float pitchOffset;
  float yaw;        ///< relative to the owner's heading
  float yawOffset;
  float roll;
  float fieldOfView;
  float dollySpeed;
  float distanceMaximum;
  float distanceMinimum;  ///< not read
  float lateralSpeed;
  float lateralMaximum;
  float lateralMinimum;
  float heightSpeed;
  float heightMaximum;
  float heightMinimum;
  float pitchSpeed;
  float pitchMaximum;  ///< degrees
  float pitchMinimum;
  float yawSpeed;
  float fieldOfViewSpeed;
  float fieldOfViewMaximum;  ///< degrees
  float fieldOfViewMinimum;
  uint8_t inputEnables[kInputCount];
  uint8_t unused114[2];
  uint8_t collision;
  uint8_t unused117[3];
  float collisionRadius;
  float secondRadius;  ///< not read
  int32_t probeIds[3];  ///< probes 3, 2 and 1
  uint8_t invertYaw;
  uint8_t invertPitch;
  uint8_t unused142[2];
  uint8_t autoTurn;
  uint8_t unused145[3];
  float autoTurnDistance;
  float autoTurnSpeed;  ///< degrees per second
};
static_assert(sizeof(SimpleCameraData) == 156);
static_assert(offsetof(SimpleCameraData, pitch) == 20 && offsetof(SimpleCameraData, fieldOfView) == 40);
static_assert(offsetof(SimpleCameraData, dollySpeed) == 44 && offsetof(SimpleCameraData, pitchSpeed) == 80);
static_assert(offsetof(SimpleCameraData, fieldOfViewMinimum) == 104 && offsetof(SimpleCameraData, inputEnables) == 108);
static_assert(offsetof(SimpleCameraData, collision) == 116 && offsetof(SimpleCameraData, collisionRadius) == 120);
static_assert(offsetof(SimpleCameraData, probeIds) == 128 && offsetof(SimpleCameraData, invertYaw) == 140);
static_assert(offsetof(SimpleCameraData, autoTurn) == 144 && offsetof(SimpleCameraData, autoTurnSpeed) == 152);

}  // namespace zyn
