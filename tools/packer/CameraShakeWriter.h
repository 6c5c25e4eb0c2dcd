#pragma once
// Writes camera-shake records (design data, 152 bytes) in the layout the engine reads
// (engine/camera/shake/CameraShakeRecord.h), from readable per-axis values in x, y, z order.
//
//   packer::CameraShakeSource shake;
//   shake.positionZ = {0.5f, true};                      // amplitude, alternating
//   shake.positionSpring = {20.0f, 0.3f, 1.0f, 0.05f, 2.0f};
//   shake.fadeIn = 0.1f;  shake.hold = 0.5f;  shake.fadeOut = 0.3f;
//   std::vector<uint8_t> bytes = packer::WriteCameraShakeRecord(shake);

#include <cstdint>
#include <vector>

namespace packer {

struct CameraShakeAxisSource {
  float amplitude = 0.0f;   ///< world units, or degrees for rotations and the field of view
  bool alternates = false;
};

struct CameraShakeSpringSource {
  float stiffness = 0.0f;
  float damping = 0.0f;
  float mass = 0.0f;       ///< 0 counts as 1
  float interval = 0.0f;   ///< seconds between new targets
  float jitter = 0.0f;     ///< tenths of the interval
};

struct CameraShakeSource {
  CameraShakeAxisSource positionX, positionY, positionZ;
  CameraShakeSpringSource positionSpring;
  bool positionOneAxis = false;
  CameraShakeAxisSource rotationX, rotationY, rotationZ;
  CameraShakeSpringSource rotationSpring;
  bool rotationOneAxis = false;
  CameraShakeAxisSource fieldOfView;
  CameraShakeSpringSource fieldOfViewSpring;
  float delay = 0.0f;
  float fadeIn = 0.0f;
  float hold = 0.0f;      ///< 0: until stopped
  float fadeOut = 0.0f;
  float realTimeWeight = 0.0f;
  int32_t repeatMode = 0;  ///< 0 new slot, 1 ignore, 2 restart, 3 grow
  float repeatAmount = 0.0f;
};

/// The record's bytes.
std::vector<uint8_t> WriteCameraShakeRecord(const CameraShakeSource& source);

}  // namespace packer
