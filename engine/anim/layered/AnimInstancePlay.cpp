/*
 * Turns calls that name a component, a channel and an id or row into work on layer 0's channels. A
 * missing component or channel comes back from the lookups as null, and each function then answers
 * with its own refusal value. The row plays find the row's request in a set, resolve its first
 * animation id to a clip, start that with a cross-fade and apply the play mode last.
 */
#include "engine/anim/layered/AnimInstancePlay.h"

#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/AnimRequestPlay.h"
#include "engine/anim/layered/channels/AnimSetAccess.h"
#include "engine/anim/layered/AnimTransition.h"
#include "engine/core/log/Log.h"

namespace zyn {

namespace {

AnimLayer* BaseLayer(AnimComponent* component) {
  if (component == nullptr) {
    Log("AnimComponent: an instance without a layered player was asked to play; refused");
    return nullptr;
  }
  return component->GetLayer(0);
}

AnimChannel* ChannelOf(AnimComponent* component, uint32_t channel) {
  AnimLayer* layer = BaseLayer(component);
  return layer != nullptr ? layer->GetChannel(channel) : nullptr;
}

// Hold leaves the loop bit as it was, while the other modes release the hold first. Any value
// besides hold and once is taken as loop.
void ApplyMode(AnimChannel& channel, uint32_t mode) {
  if (mode == kChannelModeHold) {
    channel.SetHold(true);
    return;
  }
  channel.SetHold(false);
  if (mode == kChannelModeOnce) {
    channel.mode &= static_cast<uint16_t>(~kChannelLoop);
    return;
  }
  channel.LoopWhole();
  // Only loop clears these flags; a channel that carries them keeps them when it is set to once or
  // hold.
  channel.status &= ~(kChannelStopped | kChannelHalted);
}

}  // namespace

uint32_t PlayAnim(AnimComponent* component, uint32_t channel, uint16_t id, uint8_t startFrame, uint8_t blendIn) {
  AnimLayer* layer = BaseLayer(component);
  if (layer == nullptr) return 0;
  AnimRequest form = DefaultAnimRequest();
  form.startFrame = startFrame;
  form.blendInFrames = blendIn;
  const BuiltAnimRequest request(id, form);
  const uint32_t serial = PlayRequest(*layer, &request.request, nullptr, true);
  // The request was played on the layer as a whole. `channel` only picks whose flags are cleared,
  // so the serial is returned even if that channel does not exist.
  if (AnimChannel* played = layer->GetChannel(channel)) {
    played->status &= ~kChannelReachedEnd;
    played->mode &= static_cast<uint16_t>(~kChannelOtherSet);
  }
  return serial;
}

bool SetChannelMode(AnimComponent* component, uint32_t channel, uint32_t mode) {
  AnimChannel* target = ChannelOf(component, channel);
  if (target == nullptr) return false;
  ApplyMode(*target, mode);
  return true;
}

bool PlayRowWithTransition(AnimComponent* component, int32_t row, float startFrame, float blendFrames, uint32_t mode) {
  AnimLayer* layer = BaseLayer(component);
  if (layer == nullptr) return false;
  const AnimSetData* set = LayerSet(*layer);
  const AnimRequest* request = RequestAt(set, row);
  if (request == nullptr) {
    Log("AnimComponent: row %d is not in the set; nothing played", row);
    return false;
  }
  const AnimSetAnimation found = FindSetAnimation(set, FirstAnimationId(*request));
  AnimChannel& channel = layer->channels[0];
  // The fade is counted in the clip's own frames: 4 frames of a clip with a frame duration of 200
  // fade over 800 units. Without a clip the standard step is used.
  const float step = found.clip != nullptr ? static_cast<float>(found.clip->frameDuration) : kAnimUnitsPerFrame;
  // Cleared before the start, so that this fade does not take over a curve left by an earlier one.
  layer->transition.curve = nullptr;
  StartWithTransition(channel, found.clip, row, startFrame * kAnimUnitsPerFrame, blendFrames * step, set, found.owner);
  // The row comes from the layer's own set again, so the mark that PlayOtherInstanceRow leaves on
  // channel 0 has to go.
  channel.mode &= static_cast<uint16_t>(~kChannelOtherSet);
  ApplyMode(channel, mode);
  return true;
}

bool PlayOtherInstanceRow(AnimComponent* component, const AnimSetData* otherSet, int32_t row, float startFrame,
                          float blendFrames, uint32_t mode) {
  AnimLayer* layer = BaseLayer(component);
  const AnimRequest* request = RequestAt(otherSet, row);
  if (layer == nullptr || request == nullptr) return false;
  const AnimSetAnimation found = FindSetAnimation(otherSet, FirstAnimationId(*request));
  const float step = found.clip != nullptr ? static_cast<float>(found.clip->frameDuration) : kAnimUnitsPerFrame;
  layer->channels[0].mode |= kChannelOtherSet;
  layer->channels[0].status &= ~kChannelReachedEnd;
  layer->transition.curve = nullptr;
  PlayOnAllChannelsWithTransition(*layer, found.clip, row, startFrame, blendFrames * step, otherSet, found.owner);
  // The start reaches all channels, so the mode must too; a count of zero leaves nothing to set.
  for (uint32_t i = 0; i < layer->channelCount; ++i) ApplyMode(layer->channels[i], mode);
  layer->blendMode = 0;
  return true;
}

float RequestLength(const AnimSetData* set, const AnimRequest& request) {
  return ClipLength(FindSetAnimation(set, FirstAnimationId(request)).clip);
}

bool SetChannelRate(AnimComponent* component, uint32_t channel, float rate) {
  AnimChannel* target = ChannelOf(component, channel);
  if (target == nullptr) return false;
  target->rate = rate;
  return true;
}

bool SetChannelBoneRange(AnimComponent* component, uint32_t channel, int32_t first, int32_t last) {
  AnimChannel* target = ChannelOf(component, channel);
  return target != nullptr && target->SetBoneRange(first, last);
}

bool SetChannelCallback(AnimComponent* component, uint32_t channel, AnimEventCallback callback, void* user) {
  AnimChannel* target = ChannelOf(component, channel);
  if (target == nullptr) return false;
  target->SetEventCallback(callback, user);
  return true;
}

bool EnsureChannelsWithCallback(AnimComponent* component, uint32_t count, AnimEventCallback callback, void* user) {
  AnimLayer* layer = BaseLayer(component);
  if (layer == nullptr) return false;
  // StopAll leaves a count of zero. The recount initialises channel 0 again over the skeleton's
  // bones, which the channels added below then copy.
  if (layer->channelCount == 0) layer->SetChannelCount(1);
  while (layer->channelCount < count) {
    // AddChannel refuses an empty bone range and a full layer. Channels added before the refusal
    // stay, but no channel is given the callback.
    if (layer->AddChannel(layer->channels[0].firstBone, layer->channels[0].boneCount) == nullptr) return false;
  }
  layer->SetEventCallbackAll(callback, user);
  return true;
}

uint16_t ChannelRow(AnimComponent* component, uint32_t channel) {
  AnimChannel* target = ChannelOf(component, channel);
  // A row of -1 is cast to 0xFFFF, the same value as kNoAnimRow.
  return target != nullptr ? static_cast<uint16_t>(target->row) : kNoAnimRow;
}

bool ChannelHasNoTransition(AnimComponent* component, uint32_t channel) {
  AnimChannel* target = ChannelOf(component, channel);
  // False means either a running cross-fade or a refused channel.
  return target != nullptr && !(target->mode & kChannelTransition);
}

uint16_t CurrentRow(AnimComponent* component) {
  // The layer count is tested here because the result of GetLayer is used below without a null
  // check.
  if (component == nullptr || component->LayerCount() == 0) return kNoAnimRow;
  AnimLayer* layer = component->GetLayer(0);
  AnimChannel* current = layer->GetChannel(layer->currentChannel);
  return current != nullptr ? static_cast<uint16_t>(current->row) : kNoAnimRow;
}

int32_t ChannelFrame(AnimComponent* component, uint32_t channel) {
  AnimChannel* target = ChannelOf(component, channel);
  return target != nullptr ? target->CurrentFrame() : -1;
}

}  // namespace zyn
