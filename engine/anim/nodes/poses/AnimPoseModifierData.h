#pragma once
// The parameter records of the pose-modifying nodes, read in place from graph data.

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

/// "Modifier".
struct ModifierData {
  enum Mode : uint32_t { kFramesScaled = 0, kFrames = 1, kVectorPassThrough = 2 };
  enum Rule : uint32_t { kAtLeastNatural = 1, kAtMostNatural = 2, kSpeed = 3 };
  uint32_t mode;  // above 2: the node is inert
  uint32_t rule;  // in mode 2, nonzero turns the pass-through off
  uint32_t unused;
  float rateFactor;
};
static_assert(sizeof(ModifierData) == 16 && offsetof(ModifierData, rateFactor) == 12);

/// "OverlayPose".
struct OverlayPoseData {
  uint32_t blendMode;  // a pose combine mode, 0-3
  uint8_t bypass;      // the listed conditions may switch the overlay off
  uint8_t bypassCount;
  uint8_t pad[2];
  Ptr32<const int8_t> conditions;  // component condition ids
};
static_assert(sizeof(OverlayPoseData) == 12 && offsetof(OverlayPoseData, conditions) == 8);

/// "PreviousPose".
struct PreviousPoseData {
  uint8_t captureAtActivation;  // else it captures at each evaluation
};
static_assert(sizeof(PreviousPoseData) == 1);

/// "Sync".
struct SyncNodeData {
  int32_t group;
};
static_assert(sizeof(SyncNodeData) == 4);

}  // namespace zyn
