#pragma once
// Writes camera data records (design data) in the layout the engine reads
// (engine/camera/CameraData.h): the 32-byte header, then the kind's block (the free and dummy
// cameras have none).
//
//   packer::CameraDataSource camera;
//   camera.kind = zyn::kCameraKindFree;  camera.showInView = true;  camera.viewKey = 0;
//   std::vector<uint8_t> bytes = packer::WriteCameraData(camera);

#include <cstdint>
#include <vector>

namespace packer {

struct CameraDataSource {
  bool showInView = false;
  bool exclusive = false;
  bool deferred = false;
  float realTimeFactor = 0.0f;
  uint32_t viewKey = 0;
  int32_t pad = 0;           ///< -2: the owning player's own controls
  int32_t ownControls = 0;
  uint32_t kind = 0;
  uint32_t category = 0;
  std::vector<uint8_t> kindBlock;  ///< the kind's block, as its controller reads it
};

/// The record's bytes.
std::vector<uint8_t> WriteCameraData(const CameraDataSource& source);

}  // namespace packer
