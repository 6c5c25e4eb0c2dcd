/*
 * Moves a clip's play time through its length or loop range and raises what that movement passes.
 * Callers add time to pending; Advance scales it by rate, fires triggers and timed events, then
 * walks to the target in pieces, adding root motion for each piece and handing ends and loops to
 * EndOrLoop. SetAnim swaps the clip and resets per-animation state, while SetTime jumps without
 * playing. A callback may start another animation in mid-advance, which SetAnim and EndOrLoop
 * detect through the shared kChannelInCallback bit. Init comes first, because SetAnim, SetTime and
 * Advance use layer unchecked.
 */
#include "engine/anim/layered/channels/AnimChannel.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/AnimEventFiring.h"
#include "engine/anim/layered/AnimRootMotion.h"
#include "engine/anim/layered/channels/AnimSetAccess.h"
#include "engine/anim/layered/AnimTransition.h"
#include "engine/core/log/Log.h"

namespace zyn {

namespace {
/// Most trigger times a list is read for (a list without its end mark stops here).
constexpr uint32_t kMaxTriggers = 64;
constexpr float kTriggerListEnd = -1.0f;
/// Frames beyond this are answered as this (a clip has at most 65535 frames).
constexpr float kLargestFrame = 1.0e6f;
}  // namespace

void AnimChannel::Init(AnimLayer* owningLayer, uint32_t channelIndex) {
  *this = AnimChannel{};
  // Root motion steps are multiplied onto this rotation, so it has to start as the identity and
  // not as zeros.
  accumulatedRotation = {0.0f, 0.0f, 0.0f, 1.0f};
  layer = owningLayer;
  previousTime = -1.0f;
  rate = 1.0f;
  row = -1;
  index = static_cast<uint8_t>(channelIndex);
}

float AnimChannel::Length() const { return ClipLength(clip); }

// Truncates toward zero: time 250 with a frame step of 100 is frame 2. The clamp keeps the
// quotient within what the integer cast can represent.
int32_t AnimChannel::CurrentFrame() const {
  const float t = (mode & kChannelTransition) && layer->transition.chain != kNoSnapshotBlock ? layer->transition.endTime : time;
  return static_cast<int32_t>(std::clamp(t / FrameStep(), -kLargestFrame, kLargestFrame));
}

// The inclusive range is stored as start and count, so 10..19 becomes firstBone 10 and boneCount
// 10. A refused range leaves the old one in place.
bool AnimChannel::SetBoneRange(int32_t first, int32_t last) {
  const int32_t bones = static_cast<int32_t>(layer->BoneCount());
  if (first < 0 || last < first || last >= bones) {
    Log("AnimChannel: bone range %d..%d outside the %d bones; refused", first, last, bones);
    return false;
  }
  firstBone = static_cast<uint8_t>(first);
  boneCount = static_cast<uint8_t>(last - first + 1);
  return true;
}

void AnimChannel::LoopWhole() {
  mode |= kChannelLoop;
  loopStart = 0.0f;
  loopEnd = Length();
}

// Advance returns before touching pending while the hold is on, so time added meanwhile is played
// after release. SetAnim also ends a hold.
void AnimChannel::SetHold(bool on) {
  if (on) {
    mode |= kChannelHold;
  } else {
    mode &= static_cast<uint16_t>(~kChannelHold);
  }
}

void AnimChannel::FireClassEvents(uint32_t eventClass, uint32_t serial) {
  if (owner != nullptr) FireAnimEvents(*this, eventClass, 0.0f, 0.0f, serial);
}

void AnimChannel::SetAnim(const AnimClip* newClip, int32_t newRow, float start, const AnimSetData* newSet,
                          const AnimEventOwner* newOwner) {
  // The snapshots belong to the transition being cut off; freeing them here lets the new animation
  // play without its held end time.
  if (TransitionHeld()) FreeSnapshots(*layer);
  status &= ~(kChannelStopped | kChannelHalted);
  boneMap.Forget();
  if (newClip != clip || newOwner != owner || newSet != set) {
    // The stopped events must fire before owner is replaced below, because FireClassEvents reads
    // it. They carry the previous serial, the started events the current one.
    if (clip != nullptr && previousFireEvents) FireClassEvents(kAnimEventStopped, layer->previousSerial);
    layer->flags |= kLayerSwitching;
    row = static_cast<int16_t>(newRow);
    owner = newOwner;
    clip = newClip;
    set = newSet;
    // Taken after clip is assigned, since FrameStep reads the new clip's frame duration.
    previousTime = -FrameStep();
    if (fireEvents) FireClassEvents(kAnimEventStarted, layer->playSerial);
  } else {
    row = static_cast<int16_t>(newRow);
    if (fireEvents && previousFireEvents) FireClassEvents(kAnimEventRestarted, layer->playSerial);
  }
  layer->flags &= static_cast<uint16_t>(~kLayerSwitching);
  status &= ~(kChannelAdvanced | kChannelLooped);
  // A start that is not finite is refused inside SetTime, which leaves the old play time standing.
  SetTime(start);
  if (mode & kChannelLoop) {
    loopStart = 0.0f;
    loopEnd = Length();
  }
  // Triggers and hold last for one animation: set them after SetAnim, or they are lost here.
  // Clearing kChannelInCallback also tells a running EndOrLoop that its callback replaced the
  // animation.
  triggers = nullptr;
  mode &= static_cast<uint16_t>(~(kChannelHold | kChannelInCallback | kChannelRootTrack));
  if (clip != nullptr && clip->rootMotion != 0) mode |= kChannelRootTrack;
  if (IsFirst() && callback != nullptr) {
    callback(layer, layer->playSerial, owner != nullptr ? owner->ownerData.Get() : nullptr, 0, kAnimCallbackStarted,
             static_cast<int32_t>(start), 0, callbackUser);
  }
  if (layer->component != nullptr) layer->component->Hooks().AnimationChanged();
}

void AnimChannel::Start(const AnimClip* newClip, int32_t newRow, float start, const AnimSetData* newSet,
                        const AnimEventOwner* newOwner) {
  SetAnim(newClip, newRow, start, newSet, newOwner);
  // Overwrites whatever the old animation left pending. With start 0 the Advance below returns at
  // once.
  pending = start;
  Advance();
}

void AnimChannel::Clear() {
  // Fires while owner is still set; once it is null no event can go out.
  if (clip != nullptr && previousFireEvents) FireClassEvents(kAnimEventStopped, layer->playSerial);
  clip = nullptr;
  boneMap.Forget();
  set = nullptr;
  owner = nullptr;
  row = -1;
}

void AnimChannel::SetTime(float t) {
  if (!std::isfinite(t)) {
    Log("AnimChannel: time %f refused", static_cast<double>(t));
    return;
  }
  // Only a move backwards resets previousTime. The negative value lets FireTriggers accept a
  // trigger lying exactly on the new time.
  if (t < time) previousTime = -FrameStep();
  status &= ~(kChannelStopped | kChannelHalted);
  time = t;
  layer->flags |= kLayerAdvanced;
  if (layer->component != nullptr) layer->component->Hooks().MarkTransformChanged();
  mode &= static_cast<uint16_t>(~kChannelMotionWritten);
  if (firstBone == 0) layer->rootTranslation = {0.0f, 0.0f, 0.0f, 0.0f};
}

bool AnimChannel::TransitionHeld() const {
  return (mode & kChannelTransition) && layer->transition.chain != kNoSnapshotBlock;
}

// Maps the first channel's phase onto this clip, then adds whole lengths until the result is not
// behind c, so the channel does not run backwards. With the first channel at 250 of 1000, a length
// of 600 gives 150; if c is 500, one length is added and the target is 750.
float AnimChannel::PhaseSynced(float c, float target) const {
  const AnimChannel& first = layer->channels[0];
  const float firstLength = first.Length();
  const float length = Length();
  // Without two lengths there is no phase to follow: the channel keeps its own time.
  if (!(firstLength > 0.0f) || !(length > 0.0f)) return target;
  float synced = first.time / firstLength * length;
  if (synced < c) synced += std::ceil((c - synced) / length) * length;
  return synced;
}

void AnimChannel::FireTriggers(float c, float target) {
  for (uint32_t i = 0; i < kMaxTriggers && triggers[i] != kTriggerListEnd; ++i) {
    const float v = triggers[i];
    // The range excludes c and includes target, so adjoining advances do not both fire a trigger
    // on their border. The second test admits one exactly at c when play has just begun.
    if ((v > c && v <= target) || (previousTime <= 0.0f && v == c)) {
      status |= kChannelTriggerFired;
      if (callback != nullptr) {
        callback(layer, layer->playSerial, owner != nullptr ? owner->ownerData.Get() : nullptr, index,
                 kAnimCallbackTrigger, static_cast<int32_t>(c), static_cast<intptr_t>(target), callbackUser);
      }
    }
  }
}

void AnimChannel::FireTimedEvents(float from, float to) {
  if (fireEvents && owner != nullptr) FireAnimEvents(*this, kAnimEventTimed, from, to, layer->playSerial);
}

void AnimChannel::AccumulateRootMotion(float from, float to) {
  if (from == to) return;
  // Root motion is asked for in ascending time; a backward move takes the same stretch and
  // reverses it.
  RootMotionStep step = from < to ? RootMotion(*this, from, to) : Reversed(RootMotion(*this, to, from));
  if (layer->flags & kLayerMirrorActive) step = Mirrored(step);
  // The step's translation is relative to the heading before the step, so it is rotated before the
  // step's rotation is multiplied in.
  const Vector3 moved = QuaternionRotate(accumulatedRotation, step.translation);
  accumulatedTranslation = {accumulatedTranslation.x + moved.x, accumulatedTranslation.y + moved.y,
                            accumulatedTranslation.z + moved.z, 0.0f};
  accumulatedRotation.MulAssign(step.rotation);
  if (mode & kChannelDiscardTranslation) accumulatedTranslation = {0.0f, 0.0f, 0.0f, 0.0f};
  if (mode & kChannelDiscardRotation) accumulatedRotation = {0.0f, 0.0f, 0.0f, 1.0f};
  if (firstBone == 0) mode |= kChannelMotionWritten;
}

// Returns false when the callback started another animation, in which case the caller must leave
// the channel's state alone. On a loop it rewrites c and target, so the caller's next pass plays
// the remainder from loopStart.
bool AnimChannel::EndOrLoop(float* c, float* target, float overflow) {
  const void* ownerData = owner != nullptr ? owner->ownerData.Get() : nullptr;
  uint32_t type = kAnimCallbackEnd;
  float shown;
  if (mode & kChannelLoop) {
    status |= kChannelLooped;
    SetTime(loopStart);
    *c = loopStart;
    *target = loopStart + overflow;
    shown = std::min(*target, loopEnd);
    // Starting one unit early puts an event at exactly loopStart inside the range. Capping at
    // loopEnd gives each wrap its own share: a loop of 0..100 with overflow 250 fires up to 100,
    // 100 and then 50.
    FireTimedEvents(loopStart - 1.0f, shown);
    type = kAnimCallbackLooped;
  } else {
    status |= kChannelStopped | kChannelReachedEnd;
    shown = std::max(time, 0.0f);
  }
  if (IsFirst() && callback != nullptr) {
    mode |= kChannelInCallback;
    callback(layer, layer->playSerial, ownerData, 0, type, static_cast<int32_t>(shown), static_cast<intptr_t>(overflow),
             callbackUser);
    // A callback that started something new cleared the flag: the rest of this advance is its.
    if (!(mode & kChannelInCallback)) return false;
    mode &= static_cast<uint16_t>(~kChannelInCallback);
  }
  return true;
}

// For a loop of 0..1000 at time 900, rate 2 and pending 100, target is 1100. The first pass adds
// root motion for 900..1000 and leaves pending at 50; EndOrLoop then sets c to 0 and target to
// 100, and the second pass ends at time 100 with pending 0.
void AnimChannel::Advance() {
  if (!(pending > 0.0f) || clip == nullptr || (mode & kChannelHold) || (status & kChannelStopped)) return;
  if (rate == 0.0f) {
    // A channel at rate 0 stands still: nothing to play, nothing to carry over.
    pending = 0.0f;
    return;
  }
  layer->flags |= kLayerAdvanced;
  if (layer->component != nullptr) layer->component->Hooks().MarkTransformChanged();
  float c = time;
  status &= ~(kChannelStopped | kChannelHalted);
  float target = rate * pending + c;
  if (!IsFirst()) target = PhaseSynced(c, target);
  if (!std::isfinite(target)) {
    Log("AnimChannel: an advance to a time that is no number (rate %f) refused", static_cast<double>(rate));
    pending = 0.0f;
    return;
  }
  if (IsFirst() && triggers != nullptr) FireTriggers(c, target);
  FireTimedEvents(c, target);
  for (uint32_t loops = 0;;) {
    const bool looping = (mode & kChannelLoop) != 0;
    const float end = looping ? loopEnd : Length();
    const float overflow = target - end;
    float next = target;
    if (overflow > 0.0f) {
      next = end;
      pending = overflow / rate;
    } else {
      pending = 0.0f;
    }
    AccumulateRootMotion(c, next);
    // Has to precede the test below: once the fade's end time is reached, TransitionHeld turns
    // false and ordinary end and loop handling resumes in this same pass.
    if (TransitionHeld() && next >= layer->transition.endTime) FreeSnapshots(*layer);
    // An overflow of exactly 0 goes on, so landing on the end counts as reaching it.
    if (overflow < 0.0f || TransitionHeld()) {
      // A cross-fade longer than its start time runs from before time 0: clamping its time
      // would skip the rest of the fade and its root motion.
      time = TransitionHeld() ? next : std::max(next, 0.0f);
      break;
    }
    if (looping && !(loopEnd > loopStart)) {
      // A loop range of no length holds at its start.
      time = loopStart;
      pending = 0.0f;
      break;
    }
    if (looping && ++loops > kMaxLoopsPerAdvance) {
      Log("AnimChannel: one advance looped more than %u times; the rest is dropped", kMaxLoopsPerAdvance);
      time = std::min(target, loopEnd);
      pending = 0.0f;
      break;
    }
    // EndOrLoop reports time to the callback, so it must be current first. A looping channel gets
    // its time from SetTime there.
    if (!looping) time = std::max(next, 0.0f);
    if (!EndOrLoop(&c, &target, overflow)) return;
    if (!looping) break;
  }
  status |= kChannelAdvanced;
}

}  // namespace zyn
