#pragma once
// Writes the aim camera's kind block (engine/camera/controllers/AimCameraData.h) with its aim tuning
// block and tuning profiles appended after it. The two pointer words hold offsets from the
// start of the camera data record (the 32-byte header included); the record's writer lists
// them as relocations, which the loader turns into addresses.
//
//   packer::AimCameraSource aim;
//   aim.profileCount = 2;
//   source.kindBlock = packer::WriteAimCameraBlock(aim, &relocations);

#include <cstdint>
#include <vector>

namespace packer {

struct AimCameraSource {
  float basePitch = 90.0f;  ///< degrees
  float worldYaw = 0.0f;    ///< degrees
  float pitchKeys[3] = {90.0f, 60.0f, 120.0f};  ///< M, L, H (degrees)
  float distances[3] = {200.0f, 200.0f, 200.0f};
  float shoulder[3] = {40.0f, 0.0f, 60.0f};     ///< x, y, z of every set
  uint32_t profileCount = 1;   ///< profiles appended (copies of the default profile)
  uint32_t profileIndex = 0;
  bool tuningBlock = true;
  bool collision = true;
  float probeRadius = 15.0f;
  float yawTopSpeed = 270.0f;  ///< of the default profile and its copies
};

/// The kind block with what it points at; `relocations` (optional) gets the offsets within
/// the record of the pointer words that are set.
std::vector<uint8_t> WriteAimCameraBlock(const AimCameraSource& source, std::vector<uint32_t>* relocations);

}  // namespace packer
