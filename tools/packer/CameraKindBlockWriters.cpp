/*
 * Builds ready-tuned kind blocks for four cameras, each function working alone with no shared
 * state. Each one value-initialises its struct and then sets the fields it cares about, so a field
 * it does not name still holds a defined value. Blocks are returned by value, which lets a caller
 * change its own copy before turning it into bytes.
 */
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

zyn::AnchoredCameraData AnchoredBlock() {
  zyn::AnchoredCameraData block = {};
  // The starting values lie inside the limits set below: distance 300 in 50 to 1000, height 100 in
  // 50 to 500, field of view 55 in 1 to 90. A change to one side has to be checked against the
  // other.
  block.distance = 300.0f;
  block.height = 100.0f;
  block.fieldOfView = 55.0f;
  block.lookAtFrequency = 30.0f;
  block.lookAtDamping = 4.0f;
  block.dollySpeed = 0.13f;
  block.distanceMaximum = 1000.0f;
  block.distanceMinimum = 50.0f;
  block.lateralSpeed = 10.0f;
  block.lateralMaximum = 300.0f;
  block.lateralMinimum = -300.0f;
  block.heightSpeed = 10.0f;
  block.heightMaximum = 500.0f;
  block.heightMinimum = 50.0f;
  block.lookPitchSpeed = 1.0f;
  block.lookPitchMaximum = 30.0f;
  block.lookPitchMinimum = -30.0f;
  block.lookYawSpeed = 1.0f;
  block.lookYawMinimum = -45.0f;
  block.lookYawMaximum = 45.0f;
  block.zoomSpeed = 1.0f;
  block.fieldOfViewMaximum = 90.0f;
  block.fieldOfViewMinimum = 1.0f;
  // The loop variable must be a reference; a copy would leave the array itself unchanged.
  for (uint8_t& enable : block.inputEnables) enable = 1;
  block.autoReturnCurve = 3;
  block.springDamping = 0.9f;
  block.springFrequency = 30.0f;
  block.springMass = 1.0f;
  return block;
}

zyn::SimpleCameraData SimpleBlock() {
  zyn::SimpleCameraData block = {};
  block.distance = 400.0f;
  block.offset[2] = 200.0f;
  // This equals pitchMinimum below, so raising the minimum alone would put the starting pitch
  // outside its range.
  block.pitch = 20.0f;
  block.fieldOfView = 55.0f;
  block.dollySpeed = 0.13f;
  block.distanceMaximum = 1000.0f;
  block.lateralSpeed = 10.0f;
  block.lateralMaximum = 300.0f;
  block.lateralMinimum = -300.0f;
  block.heightSpeed = 10.0f;
  block.heightMaximum = 500.0f;
  block.heightMinimum = 50.0f;
  block.pitchSpeed = 1.0f;
  block.pitchMaximum = 160.0f;
  block.pitchMinimum = 20.0f;
  block.yawSpeed = 1.0f;
  block.fieldOfViewSpeed = 1.0f;
  block.fieldOfViewMaximum = 90.0f;
  block.fieldOfViewMinimum = 1.0f;
  for (uint8_t& enable : block.inputEnables) enable = 1;
  block.collision = 1;
  block.collisionRadius = 15.0f;
  // Element 0 is left to the initialiser, which gives probe 0.
  block.probeIds[1] = 2;
  block.probeIds[2] = 8;
  block.autoTurnDistance = 9999.0f;
  block.autoTurnSpeed = 90.0f;
  return block;
}

zyn::ModelviewCameraData ModelviewBlock() {
  zyn::ModelviewCameraData block = {};
  block.distance = 400.0f;
  block.centreOffset[2] = 200.0f;
  // Unlike the anchored and simple blocks, this one sets rates but no minimum or maximum.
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
