/*
 * Turns a camera node's stored hand-over block into engine options and finds the camera to apply
 * them to. Both option builders convert the block through one helper and then set the timing on
 * top, so curve, angle modes and limits come out the same whichever builder a node calls.
 */
#include "game/actiongraph/nodes/game/CameraNodesSupport.h"

#include "engine/camera/components/CameraComponentArray.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"

namespace zyn::nodes {

namespace {

HandOverOptions HandOverFromBlock(const GraphHandOverBlock& block) {
  HandOverOptions options;
  options.curve = block.curve;
  options.yawMode = block.yawMode;
  options.pitchMode = block.pitchMode;
  // Other bits of the stored byte are dropped here and never reach the options.
  options.flags = block.flags & HandOverOptions::kReseedOverrides;
  options.yaw = block.yawDegrees * kDegreesToRadians;
  options.pitch = block.pitchDegrees * kDegreesToRadians;
  options.maxYawChange = block.maxYawChangeDegrees * kDegreesToRadians;
  options.maxPitchChange = block.maxPitchChangeDegrees * kDegreesToRadians;
  // Squared to match the field: a limit of 5 becomes 25.
  options.maxDistanceSquared = block.maxDistance * block.maxDistance;
  return options;
}

}  // namespace

HandOverOptions MakeGraphHandOverOptions(int32_t mode, const float* floats, const GraphHandOverBlock& block) {
  HandOverOptions options = HandOverFromBlock(block);
  options.timeMode = HandOverOptions::kFixedTime;
  options.time = 0.0f;
  // floats[0] is a time in this mode but an angle rate in the next, where 90 degrees becomes about
  // 1.57 radians.
  if (mode == kGraphFixedTime) {
    options.time = floats[0];
  } else if (mode == kGraphRateLimited) {
    options.timeMode = HandOverOptions::kRateLimited;
    options.time = floats[2];
    options.angleRate = floats[0] * kDegreesToRadians;
    options.moveRate = floats[1];
  }
  return options;
}

HandOverOptions MakeGraphBlendHandOverOptions(float time, const GraphHandOverBlock& block) {
  HandOverOptions options = HandOverFromBlock(block);
  options.timeMode = HandOverOptions::kFixedTime;
  options.time = time;
  return options;
}

CameraComponent* CameraOf(const Instance* instance) {
  return instance != nullptr ? CameraComponentArray::Get().FindOrCreate(instance->handle, true) : nullptr;
}

}  // namespace zyn::nodes
