#pragma once
// The kind blocks of the orbit, bone and spline cameras (engine/camera/*CameraData.h) with
// their usual tuning, and the bytes of a block for a camera data record. Fixtures change the
// fields they test and write the rest as given.
//
//   zyn::CameraBoneCameraData bone = packer::CameraBoneBlock(1);   // bone 1, cut filter on
//   bone.cutFilter = 0;
//   source.kindBlock = packer::KindBlockBytes(bone);

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/camera/controllers/AnchoredCameraData.h"
#include "engine/camera/controllers/CameraBoneCameraData.h"
#include "engine/camera/controllers/ModelviewCameraData.h"
#include "engine/camera/controllers/SimpleCameraData.h"

namespace packer {

/// The block's bytes as the record stores them.
template <class Block>
std::vector<uint8_t> KindBlockBytes(const Block& block) {
  std::vector<uint8_t> bytes(sizeof(Block));
  std::memcpy(bytes.data(), &block, sizeof(Block));
  return bytes;
}

/// A camera on bone `bone`: 55 degrees, the quarter turn about +X, cut filter on (20, 25).
zyn::CameraBoneCameraData CameraBoneBlock(uint16_t bone);
/// An anchored camera 300 behind the owner's root and 100 above, level, 55 degrees, all
/// input on, look-around of +-45 degrees yaw and +-30 pitch, no freezing, no auto-return.
zyn::AnchoredCameraData AnchoredBlock();
/// The simple camera's usual orbit: 400 behind the root, 200 above, 20 degrees of pitch, all
/// input on, collision with a sphere of 15 and probes 0, 2, 8, no auto-turn.
zyn::SimpleCameraData SimpleBlock();
/// An orbit 400 from the owner's root, 200 above it, at 0 degrees, the usual rates.
zyn::ModelviewCameraData ModelviewBlock();

}  // namespace packer
