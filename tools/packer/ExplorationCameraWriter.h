#pragma once
// Writes the exploration camera's kind block (engine/camera/controllers/exploration/ExplorationCameraData.h) from a
// few readable values, the rest set to the camera's usual tuning: collision on, recentring
// and slope pitch on, linear mixing curves, full input response.
//
//   packer::ExplorationCameraSource follow;
//   follow.distances[1] = 6.0f;                      // middle key, world units
//   source.kindBlock = packer::WriteExplorationCameraBlock(follow);

#include <cstdint>
#include <vector>

namespace packer {

struct ExplorationCameraSource {
  int32_t attachPoint = 0;
  float initialPitch = 25.0f;  ///< degrees; 0 level behind, 90 straight above
  float initialYaw = 0.0f;     ///< degrees
  float pitchKeys[3] = {55.0f, 0.0f, -55.0f};  ///< upper, middle, lower (degrees)
  float distances[3] = {260.0f, 260.0f, 260.0f};
  float offsetZ[3] = {0.0f, 0.0f, 0.0f};
  float fieldOfView = 55.0f;  ///< degrees
  float pitchMinimum = 20.0f, pitchMaximum = 160.0f;  ///< degrees
  float distanceMinimum = 30.0f, distanceMaximum = 1000.0f;
  bool yawLimitsOff = true;
  float yawMinimum = 0.0f, yawMaximum = 0.0f;  ///< degrees
  bool autoYaw = true;
  bool autoPitch = true;
  bool collision = true;
  float probeRadius = 15.0f;
  bool ceilingProbe = false;
  float ceilingThreshold = 30.0f;  ///< degrees of pitch above which a ceiling pushes down
  float ceilingProbeHeight = 2.0f; ///< the probe's reach above the followed point
  bool aligned = false;
  bool cover = false;               ///< cover framing on
  float coverDistance = 0.0f;       ///< every key's cover distance; 0: its own distance
  float coverBlend = 0.5f;          ///< seconds into and out of cover framing
  float sideOffset = 0.0f;          ///< the side offset along a type-13 markup
  float sideOuterAngle = 90.0f;     ///< degrees
  float sideInnerAngle = 30.0f;     ///< degrees
  bool leaveRequest = false;
  float leaveTime = 0.5f;
  float pushThreshold = 0.5f;
  uint32_t leaveCameraDataId = 0;
};

/// The 808-byte block.
std::vector<uint8_t> WriteExplorationCameraBlock(const ExplorationCameraSource& source);

}  // namespace packer
