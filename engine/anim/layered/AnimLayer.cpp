/*
 * Holds the state of one animation layer: channels with a parallel array of weights, of which the
 * first channelCount are live, and the layer's fade, mirror, motion target and cross-fade. Update
 * runs the weight fade, then the program, then the channels' time, while UpdateChannels leaves the
 * program to a separate step. SetSkeleton sizes the matrices and the component's pose and cuts the
 * layer back to one channel, so further channels have to be added after it.
 */
#include "engine/anim/layered/AnimLayer.h"

#include <algorithm>

#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/program/AnimLayerProgram.h"
#include "engine/anim/layered/program/AnimProgramVM.h"
#include "engine/anim/layered/AnimRequestPlay.h"
#include "engine/anim/layered/AnimSequenceQueue.h"
#include "engine/anim/layered/channels/AnimSetAccess.h"
#include "engine/anim/layered/AnimTransition.h"
#include "engine/anim/layered/bones/BoneController.h"
#include "engine/core/log/Log.h"

namespace zyn {

namespace {
// Every start of animations on any layer takes the next value.
uint32_t g_playSerial = 0;
}  // namespace

AnimLayer::AnimLayer()
    : motionTarget{{0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, 0.0f, 0},
      rootTranslation{0.0f, 0.0f, 0.0f, 0.0f},
      rootRotation{0.0f, 0.0f, 0.0f, 1.0f},
      transition{0.0f, 0.0f, nullptr, kNoSnapshotBlock, {}},
      pendingRequest(DefaultAnimRequest()),
      
      transitionMoveDirection{0.0f, 0.0f, 0.0f, 0.0f},
      transitionTargetTranslation{0.0f, 0.0f, 0.0f, 0.0f},
      transitionTargetRotation{0.0f, 0.0f, 0.0f, 1.0f} {
  // Nothing here shrinks the array later, so channels[0] can be indexed even when channelCount is
  // zero.
  channels.resize(1);
  weights.assign(1, 1.0f);
  channels[0].Init(this, 0);
}

AnimLayer::~AnimLayer() {
  FreeSnapshots(*this);
  ClearBoneControllers(this);
}

// Tests the live count, not the array's size: entries left over from a larger count are refused.
AnimChannel* AnimLayer::GetChannel(uint32_t n) {
  if (n >= channelCount) {
    Log("AnimLayer: channel %u of %u asked for; refused", n, channelCount);
    return nullptr;
  }
  return &channels[n];
}

void AnimLayer::ResetCurrentChannelMotion() {
  if (currentChannel >= channels.size()) return;
  channels[currentChannel].accumulatedTranslation = {0.0f, 0.0f, 0.0f, 0.0f};
  channels[currentChannel].accumulatedRotation = {0.0f, 0.0f, 0.0f, 1.0f};
}

void AnimLayer::SetChannelCount(uint32_t n) {
  n = std::min<uint32_t>(n, kMaxAnimatedBones);
  // Read before the Init calls and put back after them, so that a cross-fade running on channel 0
  // outlives the recount.
  const bool hadTransition = !channels.empty() && (channels[0].mode & kChannelTransition);
  if (n > channels.size()) {
    channels.resize(n);
    weights.resize(n);
  }
  channelCount = n;
  const uint32_t bones = BoneCount();
  // Covers the entries past the new count as well, so no spare channel keeps old state.
  for (uint32_t i = 0; i < channels.size(); ++i) {
    // The owner's alarm hook stays with the channel when the layer is recounted.
    const AnimAlarmCallback alarmCallback = channels[i].alarmCallback;
    void* const alarmUser = channels[i].alarmUser;
    channels[i].Init(this, i);
    channels[i].alarmCallback = alarmCallback;
    channels[i].alarmUser = alarmUser;
    // The field has 8 bits, so larger skeletons are clamped to 255 instead of wrapping.
    channels[i].boneCount = static_cast<uint8_t>(std::min<uint32_t>(bones, 0xFF));
    weights[i] = 1.0f;
  }
  if (hadTransition && n > 0) channels[0].mode |= kChannelTransition;
}

AnimChannel* AnimLayer::AddChannel(uint32_t firstBone, uint32_t boneCount) {
  // The range may end exactly at the last bone: with 60 bones, 50+10 is accepted and 50+11 is
  // refused.
  if (boneCount == 0 || firstBone + boneCount > BoneCount() || channelCount >= kMaxAnimatedBones) {
    Log("AnimLayer: a channel over bones %u+%u of %u refused", firstBone, boneCount, BoneCount());
    return nullptr;
  }
  if (channelCount == channels.size()) {
    // Growing can move the channels, so pointers and references obtained earlier must not be used
    // after this call.
    channels.resize(channelCount + 1);
    weights.resize(channelCount + 1);
  }
  AnimChannel& channel = channels[channelCount];
  channel.Init(this, channelCount);
  channel.firstBone = static_cast<uint8_t>(firstBone);
  channel.boneCount = static_cast<uint8_t>(boneCount);
  weights[channelCount] = 1.0f;
  ++channelCount;
  return &channel;
}

void AnimLayer::SetSkeleton(const AnimLayerSkeleton* next) {
  // A running cross-fade survives only a change between skeletons with equal bone counts.
  // Otherwise every live channel drops its transition flag and the snapshots are freed.
  if (skeleton == nullptr || next == nullptr || skeleton->BoneCount() != next->BoneCount()) {
    for (uint32_t i = 0; i < channelCount; ++i) {
      AnimChannel& channel = channels[i];
      if (!(channel.mode & kChannelTransition)) continue;
      // Has to come before FreeSnapshots, since it depends on the snapshot chain still being
      // there.
      if (i == 0 && transition.chain != kNoSnapshotBlock) channel.time = transition.endTime;
      channel.mode &= static_cast<uint16_t>(~kChannelTransition);
    }
    FreeSnapshots(*this);
  }
  skeleton = next;
  // Ids changed in place under the same skeleton take effect here.
  for (AnimChannel& channel : channels) channel.boneMap.Forget();
  const uint32_t bones = BoneCount();
  // Until the first build the bones read as the identity: a controller activated before then
  // seeds no turn and the origin from them, not the garbage a zero matrix decomposes into.
  Matrix identity;
  identity.SetIdentity();
  matrices.assign(bones + 1, identity);
  if (component != nullptr) component->EnsurePose(bones);
  // The other entries stay in the array with their old bone ranges; AddChannel initialises them
  // before they go live again.
  channelCount = 1;
  channels[0].firstBone = 0;
  channels[0].boneCount = static_cast<uint8_t>(std::min<uint32_t>(bones, 0xFF));
}

bool AnimLayer::SetWeight(uint32_t i, float w) {
  if (i >= channelCount) {
    Log("AnimLayer: weight of channel %u of %u refused", i, channelCount);
    return false;
  }
  weights[i] = w;
  return true;
}

// Runs to the end of the array, beyond the live count. SetChannelCount and AddChannel set the
// weight back to 1 for the channels they set up.
void AnimLayer::ZeroWeightsFrom(uint32_t n) {
  for (uint32_t i = n; i < weights.size(); ++i) weights[i] = 0.0f;
}

// Disarms a request that was waiting for an earlier fade to end. With a rate of zero or less the
// weight stays where it is, because FadeStep returns at once.
void AnimLayer::FadeTo(float target, float rate) {
  pendingRequestArmed = false;
  weightTarget = target;
  weightRate = rate;
}

void AnimLayer::SetRateAll(float r) {
  for (uint32_t i = 0; i < channelCount; ++i) channels[i].rate = r;
}

void AnimLayer::SetFrameAll(float frame) {
  // Each channel scales by its own step, so clips with different frame durations land on the same
  // frame number.
  for (uint32_t i = 0; i < channelCount; ++i) channels[i].SetTime(frame * channels[i].FrameStep());
}

void AnimLayer::SetHoldAll(bool on) {
  for (uint32_t i = 0; i < channelCount; ++i) channels[i].SetHold(on);
}

void AnimLayer::LoopWholeAll() {
  for (uint32_t i = 0; i < channelCount; ++i) channels[i].LoopWhole();
}

void AnimLayer::SetEventCallbackAll(AnimEventCallback function, void* user) {
  for (uint32_t i = 0; i < channelCount; ++i) channels[i].SetEventCallback(function, user);
}

void AnimLayer::ClearPendingAll() {
  for (uint32_t i = 0; i < channelCount; ++i) channels[i].pending = 0.0f;
}

void AnimLayer::AdvanceBy(float dt) {
  for (uint32_t i = 0; i < channelCount; ++i) {
    AnimChannel& channel = channels[i];
    // A held channel gathers no pending time here, so it does not jump ahead when it is released.
    if (channel.mode & kChannelHold) continue;
    channel.pending += dt;
    channel.Advance();
  }
}

// Rebuilds both derived flags from the two inputs, so it can be called repeatedly. Mirroring is
// active when exactly one input is set: a mirrored request on a layer asked to mirror cancels out.
void AnimLayer::ResolveMirror() {
  flags &= static_cast<uint16_t>(~(kLayerMirrorEffective | kLayerMirrorActive));
  if (flags & kLayerMirrorRequested) flags |= kLayerMirrorEffective;
  const bool requestMirrored = (flags & kLayerRequestMirrored) != 0;
  const bool effective = (flags & kLayerMirrorEffective) != 0;
  if (requestMirrored != effective) flags |= kLayerMirrorActive;
}

void AnimLayer::StopAll() {
  for (uint32_t i = 0; i < channelCount; ++i) channels[i].Clear();
  // Only the layer's own serial is zeroed; the shared counter runs on, so the next start still
  // gets a new number.
  playSerial = 0;
  channelCount = 0;
}

uint32_t AnimLayer::NextSerial() {
  previousSerial = playSerial;
  // Incremented before use, so the first serial is 1. If one layer takes 7 and another 8, the
  // first layer's next start gets 9 and remembers 7 as previous.
  playSerial = ++g_playSerial;
  return playSerial;
}

void AnimLayer::FadeStep(float frameTime) {
  if (!(weightRate > 0.0f)) return;
  bool ended;
  if (weight < weightTarget) {
    weight += weightRate * frameTime;
    ended = weight > weightTarget;
  } else {
    weight -= weightRate * frameTime;
    // Both tests are strict. A weight of 0.5 that steps by 0.5 towards 1 lands on 1 without
    // ending; the next frame takes this branch, drops to 0.5, ends, and is set to 1 below.
    ended = weight < weightTarget;
  }
  if (!ended) return;
  weightRate = 0.0f;
  if (pendingRequestArmed) {
    weight = 1.0f;
    // Remembered before the new request starts, so that a layer held on channel 0 is held again
    // afterwards, on all its channels.
    const bool held = channelCount > 0 && (channels[0].mode & kChannelHold);
    const BuiltAnimRequest request(pendingRequestId, pendingRequest);
    PlayRequest(*this, &request.request, nullptr, false);
    pendingRequestArmed = false;
    if (held) SetHoldAll(true);
  }
  weight = weightTarget;
}

void AnimLayer::Update(float frameTime) {
  // The fade comes first because its end may start the armed request, which then advances within
  // this same update.
  FadeStep(frameTime);
  TickProgram(*this);
  AdvanceBy(frameTime * kAnimUnitsPerFrame);
}

void AnimLayer::UpdateChannels(float frameTime) {
  FadeStep(frameTime);
  AdvanceBy(frameTime * kAnimUnitsPerFrame);
}

// On false neither output is written. A channel that does not loop reports 0 to its clip's full
// length.
bool AnimLayer::CurrentFrameRange(float* start, float* end) const {
  if (currentChannel >= channelCount || currentChannel >= channels.size()) return false;
  const AnimChannel& channel = channels[currentChannel];
  if (channel.clip == nullptr) return false;
  const bool looping = (channel.mode & kChannelLoop) != 0;
  *start = looping ? channel.loopStart : 0.0f;
  *end = looping ? channel.loopEnd : channel.Length();
  return true;
}

// Only widens the box passed in, so the caller has to seed both corners; layers without clips
// leave them unchanged.
void AnimLayer::Bounds(Vector3* minimum, Vector3* maximum) const {
  for (uint32_t i = 0; i < channelCount; ++i) {
    const AnimClip* clip = channels[i].clip;
    if (clip == nullptr) continue;
    minimum->x = std::min(minimum->x, clip->boundsMin[0]);
    minimum->y = std::min(minimum->y, clip->boundsMin[1]);
    minimum->z = std::min(minimum->z, clip->boundsMin[2]);
    maximum->x = std::max(maximum->x, clip->boundsMax[0]);
    maximum->y = std::max(maximum->y, clip->boundsMax[1]);
    maximum->z = std::max(maximum->z, clip->boundsMax[2]);
  }
}

namespace {
float TargetTime(const AnimLayer& layer, float time) {
  // A negative time stands for the full length of channel 0, or 0 when no channel is live.
  if (time >= 0.0f) return time;
  return layer.channelCount != 0 ? layer.channels[0].Length() : 0.0f;
}
}  // namespace

void AnimLayer::SetMotionTargetRotation(const Quaternion& rotation, float time) {
  motionTarget.rotation = rotation;
  motionTarget.time = TargetTime(*this, time);
  // Mode 1 is rotation, 2 translation and 3 both. Each setter replaces the mode, so setting a
  // rotation after a translation leaves only the rotation in force.
  motionTarget.mode = 1;
}

void AnimLayer::SetMotionTargetTranslation(const Vector3& translation, float time) {
  motionTarget.translation = translation;
  motionTarget.time = TargetTime(*this, time);
  motionTarget.mode = 2;
}

void AnimLayer::SetMotionTarget(const Vector3& translation, const Quaternion& rotation, float time) {
  motionTarget.translation = translation;
  motionTarget.rotation = rotation;
  motionTarget.time = TargetTime(*this, time);
  motionTarget.mode = 3;
}

void AnimLayer::AddToTarget(const Vector3& offset) {
  // Only modes 2 and 3 carry a translation; in any other mode the offset is dropped.
  if (motionTarget.mode != 2 && motionTarget.mode != 3) return;
  motionTarget.translation = {motionTarget.translation.x + offset.x, motionTarget.translation.y + offset.y,
                              motionTarget.translation.z + offset.z, 0.0f};
}

// Needs an attached component. Fetch the pointer again after EnsurePose or a swap with the
// transition scratch, as either can change which memory holds the pose.
AnimBoneTransform* AnimLayer::Pose() const { return component->Pose(); }

}  // namespace zyn
