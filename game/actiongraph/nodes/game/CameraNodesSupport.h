#pragma once
// What the camera node families share: the hand-over block that camera nodes keep in their
// data records, the hand-over options graphs build from it (the block's curve, angle modes,
// flag and limits, with the time chosen by the node's time mode from its three floats), and
// the camera component of an instance.
//
//   const zyn::HandOverOptions options = zyn::nodes::MakeGraphHandOverOptions(mode, floats, block);
//   if (zyn::CameraComponent* camera = zyn::nodes::CameraOf(instance)) camera->PushLayer1CameraData(id, options);

#include <cstddef>
#include <cstdint>

#include "engine/camera/components/CameraComponent.h"
#include "engine/camera/HandOver.h"

namespace zyn::nodes {

/// The stored hand-over block of a camera node's record.
struct GraphHandOverBlock {
  int32_t curve;
  int32_t yawMode;
  int32_t pitchMode;
  uint8_t flags;  ///< bit 0 becomes the options' flag bit 0
  uint8_t unused[3];
  float yawDegrees;
  float pitchDegrees;
  float maxYawChangeDegrees;
  float maxPitchChangeDegrees;
  float maxDistance;
};
static_assert(sizeof(GraphHandOverBlock) == 36);
static_assert(offsetof(GraphHandOverBlock, flags) == 12 && offsetof(GraphHandOverBlock, yawDegrees) == 16);
static_assert(offsetof(GraphHandOverBlock, maxPitchChangeDegrees) == 28 && offsetof(GraphHandOverBlock, maxDistance) == 32);

/// Time modes of a camera node's record.
inline constexpr int32_t kGraphFixedTime = 0;
inline constexpr int32_t kGraphRateLimited = 1;

/// Mode 0: fixed time from floats[0]; mode 1: rate limited (angle rate floats[0] degrees per
/// second, move rate floats[1], time floats[2]); other modes: a cut (time 0).
HandOverOptions MakeGraphHandOverOptions(int32_t mode, const float* floats, const GraphHandOverBlock& block);
/// The block's options with a fixed time.
HandOverOptions MakeGraphBlendHandOverOptions(float time, const GraphHandOverBlock& block);

/// The camera component of a live instance, made from its pending data when missing; null
/// for no instance or when none can be had.
CameraComponent* CameraOf(const Instance* instance);

}  // namespace zyn::nodes
