#include "tools/packer/CameraKindBlockWriters.h"

namespace packer {

zyn::CameraBoneCameraData CameraBoneBlock(uint16_t bone) {
  zyn::CameraBoneCameraData block = {};
  block.attachKind = zyn::CameraBoneCameraData::kAttachBone;
  block.attachId = bone;
  block.fieldOfView = 55.0f;
  block.correctionAxis[0] = 1.0f;
  block.correctionAngle = 90.0f;
  block.cutFilter = 1;
  block.cutMaxTurn = 20.0f;
  block.cutMaxMove = 25.0f;
  return block;
}

zyn::ModelviewCameraData ModelviewBlock() {
  zyn::ModelviewCameraData block = {};
  block.distance = 400.0f;
  block.centreOffset[2] = 200.0f;
  block.fieldOfView = 55.0f;
  block.offsetYRate = 0.13f;
  block.offsetXRate = 10.0f;
  block.offsetZRate = 10.0f;
  block.pitchSpeed = 0.3f;
  block.yawSpeed = 0.4f;
  block.zoomRate = 1.0f;
  return block;
}

}  // namespace packer
