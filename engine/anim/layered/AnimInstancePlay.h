#pragma once
// What object and gameplay code call on an instance's layered player (always its layer 0):
// play an animation id on a channel, set a channel's play mode, play a row with a cross-fade,
// play another instance's row, and the per-channel settings. A component that is missing, or a
// channel past the layer's count, is refused (logged).
//
//   zyn::PlayAnim(component, 0, walkId, 1, 4);
//   zyn::SetChannelMode(component, 0, zyn::kChannelModeLoop);

#include <cstdint>

#include "engine/anim/layered/AnimLayeredTypes.h"
#include "engine/anim/layered/channels/AnimSetData.h"

namespace zyn {

class AnimComponent;
class AnimChannel;

/// Channel play modes of SetChannelMode and the row plays.
enum AnimChannelPlayMode : uint32_t { kChannelModeHold = 0, kChannelModeOnce = 1, kChannelModeLoop = 2 };
/// The row answered when there is no component.
inline constexpr uint16_t kNoAnimRow = 0xFFFF;

/// Plays `id` (speed 1, once, the start frame and blend-in given) with the instance's set,
/// stopping the layer's program; returns the serial (0 when refused).
uint32_t PlayAnim(AnimComponent* component, uint32_t channel, uint16_t id, uint8_t startFrame, uint8_t blendIn);
bool SetChannelMode(AnimComponent* component, uint32_t channel, uint32_t mode);
/// Channel 0 starts the row's animation with a cross-fade of `blendFrames` frames.
bool PlayRowWithTransition(AnimComponent* component, int32_t row, float startFrame, float blendFrames, uint32_t mode);
/// Every channel plays row `row` of `otherSet` (another instance's) with a cross-fade.
bool PlayOtherInstanceRow(AnimComponent* component, const AnimSetData* otherSet, int32_t row, float startFrame,
                          float blendFrames, uint32_t mode);
/// Frames x frame step of a request's first animation (0 when it has none).
float RequestLength(const AnimSetData* set, const AnimRequest& request);

bool SetChannelRate(AnimComponent* component, uint32_t channel, float rate);
bool SetChannelBoneRange(AnimComponent* component, uint32_t channel, int32_t first, int32_t last);
bool SetChannelCallback(AnimComponent* component, uint32_t channel, AnimEventCallback callback, void* user);
/// Makes sure layer 0 has at least `count` channels (added over channel 0's bones) and gives
/// every channel `callback` (the game's standard event handler); false when refused.
bool EnsureChannelsWithCallback(AnimComponent* component, uint32_t count, AnimEventCallback callback, void* user);
/// The channel's row (kNoAnimRow when refused).
uint16_t ChannelRow(AnimComponent* component, uint32_t channel);
/// True when the channel has no cross-fade running.
bool ChannelHasNoTransition(AnimComponent* component, uint32_t channel);
/// The current channel's row, kNoAnimRow without a component.
uint16_t CurrentRow(AnimComponent* component);
/// The channel's current frame (-1 when refused).
int32_t ChannelFrame(AnimComponent* component, uint32_t channel);

}  // namespace zyn
