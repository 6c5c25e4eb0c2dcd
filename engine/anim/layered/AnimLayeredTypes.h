#pragma once
// Words shared by the layered keyframe player's channels, layers and component: time units,
// flag bits, callback types and the event callback's form.

#include <cstdint>

#include "engine/core/math/Quaternion.h"

namespace zyn {

class AnimLayer;

/// Time units of one 30 Hz frame.
inline constexpr float kAnimUnitsPerFrame = 100.0f;
/// Event frames are time x this.
inline constexpr float kAnimEventFramesPerUnit = 0.01f;
/// A rotation or translation lane below this is taken as zero.
inline constexpr float kAnimNearZero = 1.0f / 16384.0f;

/// The rotation that turns nothing.
inline constexpr Quaternion kAnimNoTurn = {0.0f, 0.0f, 0.0f, 1.0f};

/// Event callback types.
enum AnimCallbackType : uint32_t {
  kAnimCallbackEnd = 1,
  kAnimCallbackLooped = 2,
  kAnimCallbackControllerDone = 4,
  kAnimCallbackTrigger = 5,
  kAnimCallbackEvent = 6,
  kAnimCallbackGraphEvent = 7,
  kAnimCallbackQueueEmpty = 8,
  kAnimCallbackStarted = 9,
};

/// (layer, play serial, owner data, channel index, type, first argument, second argument (an
/// address for events), user word).
using AnimEventCallback = void (*)(AnimLayer* layer, uint32_t serial, const void* ownerData, uint32_t channel,
                                   uint32_t type, int32_t first, intptr_t second, void* user);

/// Channel status flags.
enum AnimChannelStatus : uint32_t {
  kChannelStopped = 0x1,
  kChannelHalted = 0x2,
  kChannelLooped = 0x4,
  kChannelTriggerFired = 0x20,
  kChannelFilterZero = 0x40,
  kChannelFilterOdd = 0x80,
  kChannelAdvanced = 0x100,
  kChannelReachedEnd = 0x200,
};

/// Channel mode flags.
enum AnimChannelMode : uint16_t {
  kChannelHold = 0x1,
  kChannelLoop = 0x2,
  kChannelDiscardTranslation = 0x8,
  kChannelOtherSet = 0x20,
  kChannelRootTrack = 0x40,
  kChannelMotionWritten = 0x80,
  kChannelDiscardRotation = 0x100,
  kChannelTransition = 0x200,
  kChannelInCallback = 0x400,
};

/// Layer flags.
enum AnimLayerFlags : uint16_t {
  kLayerAdvanced = 0x1,
  kLayerAdvancedLast = 0x2,
  kLayerMirrorEffective = 0x10,
  kLayerMirrorRequested = 0x20,
  kLayerRootMoved = 0x40,
  kLayerRootRotated = 0x80,
  kLayerSwitching = 0x100,
  kLayerRequestMirrored = 0x200,
  kLayerMirrorActive = 0x400,
};

/// Layer kinds.
enum AnimLayerKind : uint8_t { kLayerReplace = 0, kLayerBlendOver = 1, kLayerAdditive = 2 };

/// Root-motion modes.
enum AnimRootMotionMode : uint32_t {
  kRootFromNewTrack = 0,
  kRootStepLengths = 1,
  kRootStepVectors = 2,
  kRootTransitionTarget = 3,
  kRootNone = 4,
};

}  // namespace zyn
