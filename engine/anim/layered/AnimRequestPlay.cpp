/*
 * Turns animation requests and packed commands into running channels on a layer. PlayRequest does
 * the main work: it settles the blend time, chooses between fading the layer and cross-fading
 * channel 0, starts one channel per listed animation and clears those left over. ExecuteCommand
 * builds or looks up a request and hands it to PlayRequest, or starts a program. Channel 0 has to
 * start first, because the others take their position and rate from it.
 */
#include "engine/anim/layered/AnimRequestPlay.h"

#include <algorithm>

#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/program/AnimLayerProgram.h"
#include "engine/anim/layered/AnimSequenceQueue.h"
#include "engine/anim/layered/channels/AnimSetAccess.h"
#include "engine/anim/layered/AnimTransition.h"
#include "engine/core/log/Log.h"
#include "engine/core/memory/MemorySystem.h"

namespace zyn {

namespace {

/// The animation id that ends a request's list early.
constexpr uint16_t kRequestListEnd = 0xFFFF;

// Play modes other than hold and once loop the whole animation.
void ApplyPlayMode(AnimChannel& channel, uint8_t playMode) {
  if (playMode == kAnimPlayHold) {
    channel.SetHold(true);
  } else if (playMode == kAnimPlayOnce) {
    channel.mode &= static_cast<uint16_t>(~(kChannelHold | kChannelLoop));
  } else {
    channel.SetHold(false);
    channel.LoopWhole();
  }
  channel.mode &= static_cast<uint16_t>(~kChannelOtherSet);
}

// An empty request fades the layer out to the default animation (at once without a blend).
uint32_t PlayEmpty(AnimLayer& layer, int32_t blendIn, const AnimSetData* set) {
  const uint16_t id = layer.component->Hooks().DefaultAnimationId();
  // The channels freeze on their current frame while the layer fades away.
  layer.SetHoldAll(true);
  if (blendIn > 0) {
    layer.FadeTo(0.0f, 1.0f / static_cast<float>(blendIn));
    // The form and id are stored by value, since a BuiltAnimRequest frees its entry when it goes
    // out of scope and could not wait for the fade to end.
    layer.pendingRequest = DefaultAnimationRequest();
    layer.pendingRequestId = id;
    layer.pendingRequestArmed = true;
    return layer.NextSerial();
  }
  const BuiltAnimRequest fallback(id, DefaultAnimationRequest());
  // A weight of 1 keeps the nested PlayRequest from seeing a hidden layer and fading it in. The
  // weight then drops to 0 with no fade running, leaving the default animation held but unseen.
  layer.weight = 1.0f;
  const uint32_t serial = PlayRequest(layer, &fallback.request, set, false);
  layer.weight = 0.0f;
  layer.weightRate = 0.0f;
  layer.weightTarget = 0.0f;
  layer.SetHoldAll(true);
  return serial;
}

}  // namespace

AnimRequest DefaultAnimRequest() {
  AnimRequest r = {};
  r.speed = kAnimSpeedOne;
  r.playMode = kAnimPlayOnce;
  r.blendInFrames = 1;
  r.startFrame = 1;
  // PlayRequest uses an override from 0 upwards, so -1 leaves the following request its own blend
  // time, while 0 would force a cut.
  r.nextBlendInOverride = -1;
  r.unread30 = 255;
  r.boneWeightTable = -1;
  r.ids = nullptr;
  r.entries = nullptr;
  return r;
}

AnimRequest DefaultAnimationRequest() {
  AnimRequest r = DefaultAnimRequest();
  r.blendInFrames = 0;
  return r;
}

// The form's own id list is dropped, leaving the one entry as the request's content. That entry
// lives only as long as this object, so a copy of the request must not outlast it.
BuiltAnimRequest::BuiltAnimRequest(uint16_t id, const AnimRequest& form)
    : request(form), entry_(static_cast<AnimRequestEntry*>(GameHeap().Alloc(sizeof(AnimRequestEntry), kMemMisc))) {
  *entry_ = {id, 1, 0};
  request.ids = nullptr;
  request.idCount = 0;
  request.entries = entry_;
  request.entryCount = 1;
  request.flags |= kAnimRequestOwnsEntries;
}

BuiltAnimRequest::~BuiltAnimRequest() { GameHeap().Free(entry_); }

const AnimSetData* LayerSet(AnimLayer& layer) {
  return layer.set != nullptr ? layer.set : layer.component->Hooks().AnimationSet();
}

// Even a null request resets the motion target, may stop the program and changes the layer's set;
// it then returns 0 without taking a new serial.
uint32_t PlayRequest(AnimLayer& layer, const AnimRequest* request, const AnimSetData* set, bool stopProgram) {
  for (uint32_t i = 0; i < layer.channelCount; ++i) layer.channels[i].status &= ~kChannelReachedEnd;
  layer.motionTarget = {{0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, 0.0f, 0};
  if (stopProgram) StopProgram(layer);
  layer.set = set != nullptr ? set : layer.component->Hooks().AnimationSet();
  if (request == nullptr) return 0;
  const AnimSetData* useSet = layer.set;
  for (uint32_t i = 0; i < layer.channelCount; ++i) layer.channels[i].rootModeRequested = request->rootMotionMode;
  // The override comes from the previous request and serves once. If that one stored 2, a request
  // asking for 10 blends over 2 frames, then leaves its own override for the next.
  int32_t blendIn = layer.nextBlendInOverride >= 0 ? layer.nextBlendInOverride : request->blendInFrames;
  layer.nextBlendInOverride = request->nextBlendInOverride;
  if (useSet != nullptr && useSet->neverBlend != 0) {
    blendIn = 0;
    layer.nextBlendInOverride = 0;
  }
  const uint32_t count = RequestAnimationCount(*request);
  if (count == 0) return PlayEmpty(layer, blendIn, useSet);

  int32_t startFrame = request->startFrame;
  // The layer is hidden or on its way out, so it has to be brought back as well as given a new
  // animation.
  if (layer.weight == 0.0f || (layer.weightRate > 0.0f && layer.weightTarget == 0.0f)) {
    if (blendIn > 0) {
      layer.FadeTo(1.0f, 1.0f / static_cast<float>(blendIn));
    } else {
      layer.weight = 1.0f;
    }
    if (layer.weight == 0.0f) {
      // The layer's fade replaces the cross-fade.
      layer.ClearPendingAll();
      // Start frame 10 with a blend of 4 becomes start frame 6 and no cross-fade. A layer still
      // partly visible keeps its cross-fade alongside the fade-in.
      startFrame -= blendIn;
      blendIn = 0;
    }
  }
  startFrame = std::max(startFrame, 0);

  const uint32_t serial = layer.NextSerial();
  layer.currentRow = -1;
  layer.flags &= static_cast<uint16_t>(~kLayerRequestMirrored);
  if (request->flags & kAnimRequestMirrored) layer.flags |= kLayerRequestMirrored;

  AnimEventCallback callback = layer.channels[0].callback;
  void* user = layer.channels[0].callbackUser;
  // While the queue runs, channel 0 may carry the queue's own callback. Added channels get the
  // owner's saved one instead, so they don't drive the queue.
  if (layer.queueRunning && callback == &AnimQueueCallback) {
    callback = layer.savedCallback;
    user = layer.savedUser;
  }
  uint32_t played = 0;
  for (uint32_t i = 0; i < count && i < kMaxAnimatedBones; ++i) {
    bool fire = false;
    const uint16_t id = RequestAnimationId(*request, i, &fire);
    if (id == kRequestListEnd) break;
    if (i >= layer.channelCount) {
      AnimChannel* added = layer.AddChannel(layer.channels[0].firstBone, layer.channels[0].boneCount);
      if (added == nullptr) break;
      added->SetEventCallback(callback, user);
      added->rootModeRequested = request->rootMotionMode;
    }
    // AddChannel can grow the channel vector, so this reference is taken only after it.
    AnimChannel& channel = layer.channels[i];
    channel.previousFireEvents = channel.fireEvents;
    channel.fireEvents = fire;
    const AnimSetAnimation found = FindSetAnimation(useSet, id);
    if (i == 0) {
      if (channel.mode & kChannelTransition) layer.transition.curve = nullptr;
      float start = static_cast<float>(startFrame) * kAnimUnitsPerFrame;
      float blend = static_cast<float>(blendIn) * kAnimUnitsPerFrame;
      const float step = found.clip != nullptr ? static_cast<float>(found.clip->frameDuration) : kAnimUnitsPerFrame;
      // A clip whose frameDuration exceeds one frame starts at least one such step in, and the
      // blend grows by the skipped time. With step 200, start 100 and blend 400, the start becomes
      // 200 and the blend 500.
      if (blend > 0.0f && step > kAnimUnitsPerFrame && step > start) {
        blend += step - start;
        start = step;
      }
      StartWithTransition(channel, found.clip, -1, start, blend, useSet, found.owner);
      channel.rate = 1.0f;
    } else {
      const AnimChannel& first = layer.channels[0];
      const float firstLength = first.Length();
      // The other channels start at the same relative position: with channel 0 at 500 of 2000, a
      // clip of length 1200 starts at 300. The frame-count ratio then keeps them together, so 60
      // frames against 30 run at rate 2.
      const float t = firstLength > 0.0f ? first.time / firstLength * ClipLength(found.clip) : 0.0f;
      channel.Start(found.clip, -1, t, useSet, found.owner);
      channel.rate = first.clip != nullptr && found.clip != nullptr
                         ? static_cast<float>(found.clip->frameCount) / static_cast<float>(first.clip->frameCount)
                         : 1.0f;
    }
    ApplyPlayMode(channel, request->playMode);
    ++played;
  }
  layer.boneWeights = WeightTableAt(useSet, request->boneWeightTable);
  layer.blendMode = request->blendMode;
  for (uint32_t i = played; i < layer.channelCount; ++i) layer.channels[i].Clear();
  // The count stays at least 1 even when nothing was played, because channel 0 is used without a
  // check elsewhere.
  layer.channelCount = std::max(played, 1u);
  layer.ResolveMirror();
  // The curve is set only now because the loop above drops the old one and starts the transition
  // it belongs to.
  if (request->curve != 0) {
    for (uint32_t i = 0; i < layer.channelCount; ++i) {
      if (layer.channels[i].mode & kChannelTransition) layer.transition.curve = TransitionCurve(request->curve);
    }
  }
  return serial;
}

uint32_t PlayOnAllChannels(AnimLayer& layer, const AnimClip* clip, int32_t row, const AnimSetData* set,
                           const AnimEventOwner* owner) {
  const uint32_t serial = layer.NextSerial();
  for (uint32_t i = 0; i < layer.channelCount; ++i) {
    layer.channels[i].SetAnim(clip, row, 0.0f, set, owner);
    layer.channels[i].Advance();
  }
  layer.ResolveMirror();
  return serial;
}

uint32_t PlayOnAllChannelsWithTransition(AnimLayer& layer, const AnimClip* clip, int32_t row, float startFrame,
                                         float blend, const AnimSetData* set, const AnimEventOwner* owner) {
  const uint32_t serial = layer.NextSerial();
  for (uint32_t i = 0; i < layer.channelCount; ++i) {
    // The start is given in frames and scaled here, but the blend is passed on as it is.
    // PlayRequest hands the same function 400 for a blend of 4 frames.
    StartWithTransition(layer.channels[i], clip, row, startFrame * kAnimUnitsPerFrame, blend, set, owner);
  }
  layer.ResolveMirror();
  return serial;
}

uint32_t ExecuteCommand(AnimLayer& layer, const uint16_t words[2], const AnimSetData* set) {
  switch (words[0]) {
    case kAnimCommandPlayId: {
      StopProgram(layer);
      const BuiltAnimRequest request(words[1], DefaultAnimRequest());
      return PlayRequest(layer, &request.request, set, true);
    }
    case kAnimCommandPlayRow: {
      StopProgram(layer);
      // The argument is read as signed, so 0xFFFF becomes row -1, which plays nothing and isn't
      // logged. The program has already been stopped by then.
      const int32_t row = static_cast<int16_t>(words[1]);
      const AnimSetData* from = set != nullptr ? set : layer.component->Hooks().AnimationSet();
      const AnimRequest* request = RequestAt(from, row);
      if (request == nullptr) {
        if (row >= 0) Log("AnimLayer: command row %d is not in the set; nothing played", row);
        return 0;
      }
      const uint32_t serial = PlayRequest(layer, request, set, true);
      // Rate and row are set after the play, since PlayRequest sets channel rates itself and
      // resets currentRow to -1.
      layer.SetRateAll(static_cast<float>(request->speed) / kAnimSpeedOne);
      layer.currentRow = static_cast<int16_t>(row);
      return serial;
    }
    case kAnimCommandProgram:
      return StartProgram(layer, words[1], 0, set);
    default:
      return 0;
  }
}

}  // namespace zyn
