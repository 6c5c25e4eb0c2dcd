/*
 * Cross-fades a layer's channel 0 from a stored pose into a newly set clip. A start snapshots the
 * current pose into a chain of pool blocks, sets the clip, snapshots the pose at its start time,
 * then rewinds the channel by the blend length. From there the channel's own clock drives the
 * fade: the transition record's endTime and duration turn channel.time into the snapshot's weight.
 * The record owns the chain, and a chain of kNoSnapshotBlock means no fade is running, whatever
 * the channel's flag says.
 */
#include "engine/anim/layered/AnimTransition.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/graph/clips/AnimClipDecode.h"
#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/AnimRootMotion.h"
#include "engine/anim/layered/channels/AnimSetAccess.h"

namespace zyn {

namespace {

constexpr float kTwoPi = 6.28318530718f;

Vector4 Lerp2(const Vector4& a, float p, const Vector4& b, float k) {
  return {a.x * p + b.x * k, a.y * p + b.y * k, a.z * p + b.z * k, a.w * p + b.w * k};
}
template <class V>
V Minus(const V& a, const V& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
template <class V>
float Length3(const V& v) {
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// The root translation of a clip at time t (zero at or before 0).
Vector3 RootAt(const AnimClip& clip, float t) {
  Quaternion r;
  Vector4 p;
  SampleClipRoot(&r, &p, clip, t);
  return {p.x, p.y, p.z, 0.0f};
}

// The step of a clip at t: its root translation at t minus that one unit earlier.
Vector3 StepAt(const AnimClip& clip, float t) { return Minus(RootAt(clip, t), RootAt(clip, t - 1.0f)); }

// Evaluates the layer as a start captures it: last blend parameters, no bone weights, weight 1.
void EvaluateForCapture(AnimLayer& layer) {
  const BoneWeightRange* table = layer.boneWeights;
  const float weight = layer.weight;
  const float x = layer.blendX, y = layer.blendY, z = layer.blendZ;
  layer.boneWeights = nullptr;
  layer.weight = 1.0f;
  layer.SetBlendParameters(layer.lastX, layer.lastY, layer.lastZ);
  layer.Evaluate(0, true);
  layer.SetBlendParameters(x, y, z);
  layer.boneWeights = table;
  layer.weight = weight;
}

template <class Visit>
void ForEachEntry(AnimLayer& layer, const AnimChannel& channel, Visit visit) {
  AnimationPools& pools = GetAnimationPools();
  uint16_t block = layer.transition.chain;
  for (uint32_t i = 0; i < channel.boneCount && block != kNoSnapshotBlock; ++i) {
    visit(channel.firstBone + i, pools.Block(block).entries[i % kSnapshotBonesPerBlock]);
    if (i % kSnapshotBonesPerBlock == kSnapshotBonesPerBlock - 1) block = pools.Block(block).next;
  }
}

// A chain of blocks for the channel's bones, or kNoSnapshotBlock (nothing held) when the pool runs out.
uint16_t TakeChain(uint32_t bones) {
  AnimationPools& pools = GetAnimationPools();
  uint16_t first = kNoSnapshotBlock;
  uint16_t last = kNoSnapshotBlock;
  // Rounds up to whole blocks: if a block held 16 bones, 33 bones would take (33 + 15) / 16 = 3.
  // Zero bones take none and return kNoSnapshotBlock, which the caller reads as a failure.
  for (uint32_t n = 0; n < (bones + kSnapshotBonesPerBlock - 1) / kSnapshotBonesPerBlock; ++n) {
    const uint16_t block = pools.TakeSnapshotBlock();
    if (block == kNoSnapshotBlock) {
      pools.GiveSnapshotChain(first);
      return kNoSnapshotBlock;
    }
    if (first == kNoSnapshotBlock) {
      first = block;
    } else {
      pools.Block(last).next = block;
    }
    last = block;
  }
  return first;
}

// The old animation's last step (modes 1 and 2), measured before the new animation is set.
Vector3 OldStep(AnimChannel& channel, bool running) {
  if (channel.clip == nullptr) return {0.0f, 0.0f, 0.0f, 0.0f};
  if (running) {
    const AnimTransitionRecord& record = channel.layer->transition;
    // One unit back from now, but not past the running fade's own start. With endTime 10, duration
    // 4 and time 6.5, from is max(5.5, 6) = 6 and the motion is measured over 6 to 7.
    const float from = std::max(channel.time - 1.0f, record.endTime - record.duration);
    return RootMotion(channel, from, from + 1.0f).translation;
  }
  const float t = std::min(channel.time, channel.Length());
  Vector3 step = StepAt(*channel.clip, t);
  // Only the vector mode needs the step turned back into the root's own frame; the length mode
  // keeps just its length, which a rotation leaves alone.
  if (channel.rootModeRequested == kRootStepVectors) {
    Quaternion r;
    Vector4 p;
    SampleClipRoot(&r, &p, *channel.clip, t);
    r.Normalize();
    Quaternion back;
    QuaternionConjugate(&back, r);
    step = QuaternionRotate(back, step);
  }
  return step;
}

// Fills the record's root values according to rootModeInUse, so the caller must copy the requested
// mode there first. The old step has to come in already measured, since by now the channel holds
// the new clip. Modes without a case keep no turn and zero translation.
void StoreRootValues(AnimChannel& channel, float start, float blend, const Vector3& oldStep) {
  AnimLayer& layer = *channel.layer;
  TransitionRootValues& v = layer.transition.root;
  v = {kAnimNoTurn, kAnimNoTurn, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}};
  const AnimClip* clip = channel.clip;
  switch (channel.rootModeInUse) {
    case kRootFromNewTrack:
      if (clip != nullptr) {
        Vector4 p0, p1;
        SampleClipRoot(&v.fromRotation, &p0, *clip, start - blend);
        SampleClipRoot(&v.toRotation, &p1, *clip, start);
        v.fromValue = {p0.x, p0.y, p0.z, 0.0f};
        v.toValue = {p1.x, p1.y, p1.z, 0.0f};
      }
      break;
    case kRootStepLengths:
      v.fromValue.x = Length3(oldStep);
      if (clip != nullptr) v.toValue.x = Length3(StepAt(*clip, start));
      break;
    case kRootStepVectors:
      v.fromValue = oldStep;
      if (clip != nullptr) v.toValue = StepAt(*clip, start);
      break;
    case kRootTransitionTarget: {
      // The layer's target is taken once: a second transition without a new one moves nothing.
      v.toRotation = layer.transitionTargetRotation;
      v.toValue = layer.transitionTargetTranslation;
      layer.transitionTargetRotation = kAnimNoTurn;
      layer.transitionTargetTranslation = {0.0f, 0.0f, 0.0f, 0.0f};
      const bool requestMirrored = (layer.flags & kLayerRequestMirrored) != 0;
      const bool mirrorRequested = (layer.flags & kLayerMirrorRequested) != 0;
      // Mirroring across the x = 0 plane negates the translation's x and the rotation's y and z.
      // It is applied only when the two flags differ; when both are set they cancel out.
      if (requestMirrored != mirrorRequested) {
        v.toValue.x = -v.toValue.x;
        v.toRotation.y = -v.toRotation.y;
        v.toRotation.z = -v.toRotation.z;
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace

void FreeSnapshots(AnimLayer& layer) {
  if (layer.transition.chain != kNoSnapshotBlock) GetAnimationPools().GiveSnapshotChain(layer.transition.chain);
  layer.transition.chain = kNoSnapshotBlock;
  layer.transition.duration = 0.0f;
  layer.transition.endTime = 0.0f;
  layer.transition.curve = nullptr;
}

void ResetCurrentChannelMotion(AnimLayer& layer) {
  if (layer.currentChannel >= layer.channelCount) return;
  AnimChannel& channel = layer.channels[layer.currentChannel];
  if (layer.currentChannel != 0) {
    channel.mode &= static_cast<uint16_t>(~kChannelTransition);
    return;
  }
  FreeSnapshots(layer);
  // The flag is set with no chain behind it; StartWithTransition asks for both before it treats a
  // fade as running.
  channel.mode |= kChannelTransition;
}

void StartWithTransition(AnimChannel& channel, const AnimClip* clip, int32_t row, float start, float blend,
                         const AnimSetData* set, const AnimEventOwner* owner) {
  AnimLayer& layer = *channel.layer;
  if (channel.index != 0) {
    channel.Start(clip, row, start - blend, set, owner);
    return;
  }
  const bool running = (channel.mode & kChannelTransition) && layer.transition.chain != kNoSnapshotBlock;
  // The negated comparison sends a NaN blend to the plain start too, along with zero and negative
  // ones.
  if (!(blend > 0.0f) || layer.skeleton == nullptr) {
    layer.ResolveMirror();
    channel.Start(clip, row, start, set, owner);
    layer.Evaluate(0, true);
    return;
  }
  if (running) {
    // A fade already under way is blended first, so the new one leaves from the mixed pose rather
    // than from the old clip's own; its chain is reused for the new snapshot.
    TransitionBlend(layer);
  } else {
    layer.transition.chain = TakeChain(channel.boneCount);
    if (layer.transition.chain == kNoSnapshotBlock) {
      // No room for snapshots: a plain start.
      layer.ResolveMirror();
      channel.Start(clip, row, start, set, owner);
      layer.Evaluate(0, true);
      return;
    }
    EvaluateForCapture(layer);
  }
  // This pointer is read again after the second capture, so the evaluation in between must keep
  // writing to the same buffer.
  const AnimBoneTransform* pose = layer.Pose();
  ForEachEntry(layer, channel, [&](uint32_t bone, PoseSnapshotEntry& e) {
    e.fromRotation = pose[bone].rotation;
    e.fromScale = pose[bone].scale;
    e.fromTranslation = pose[bone].translation;
  });
  // The old step has to be read here, while the channel still holds the old clip and time.
  const bool requestedOldStep = channel.rootModeRequested == kRootStepLengths || channel.rootModeRequested == kRootStepVectors;
  const Vector3 oldStep = requestedOldStep ? OldStep(channel, running) : Vector3{0.0f, 0.0f, 0.0f, 0.0f};

  // SetAnim would give the chain back: the flag is off while the new animation is set.
  const uint16_t chain = layer.transition.chain;
  layer.transition.chain = kNoSnapshotBlock;
  channel.SetAnim(clip, row, start, set, owner);
  layer.transition.chain = chain;
  EvaluateForCapture(layer);
  ForEachEntry(layer, channel, [&](uint32_t bone, PoseSnapshotEntry& e) {
    e.toRotation = pose[bone].rotation;
    e.scaleDifference = Minus(pose[bone].scale, e.fromScale);
    e.translationDifference = bone == 0 ? pose[bone].translation : Minus(pose[bone].translation, e.fromTranslation);
  });
  channel.rootModeInUse = channel.rootModeRequested;
  layer.transition.endTime = start;
  layer.transition.duration = blend;
  StoreRootValues(channel, start, blend, oldStep);
  channel.mode |= kChannelTransition;

  // The clock is rewound so that it reaches endTime just as the fade ends. With start 10 and blend
  // 4 it is set to 6, where TransitionBlend would get p = (10 - 6) / 4 = 1; at 8 p is 0.5 and at
  // 10 it is 0.
  channel.time = start - blend;
  channel.previousTime = start - blend;
  if (channel.mode & kChannelLoop) {
    channel.loopStart = 0.0f;
    channel.loopEnd = channel.Length();
  }
  channel.mode &= static_cast<uint16_t>(~(kChannelHold | kChannelMotionWritten));
  channel.triggers = nullptr;
  layer.flags |= kLayerAdvanced;
  channel.Advance();
}

void TransitionBlend(AnimLayer& layer) {
  AnimChannel& channel = layer.channels[0];
  layer.Evaluate(0, true);
  const AnimTransitionRecord& record = layer.transition;
  // A zero duration, as FreeSnapshots leaves it, gives p = 0 instead of dividing by zero, so the
  // snapshot gets no weight.
  const float p = record.duration > 0.0f ? std::clamp((record.endTime - channel.time) / record.duration, 0.0f, 1.0f) : 0.0f;
  const float k = EvaluateAnimCurve(record.curve, 1.0f - p);
  AnimBoneTransform* pose = layer.Pose();
  ForEachEntry(layer, channel, [&](uint32_t bone, PoseSnapshotEntry& e) {
    AnimBoneTransform& out = pose[bone];
    // The snapshot's rotation is brought within half a turn of the current one, so the blend
    // takes the short way.
    const float length = Length3(e.fromRotation);
    if (length > kAnimNearZero) {
      const Vector4 d = Minus(e.fromRotation, out.rotation);
      const float squared = d.x * d.x + d.y * d.y + d.z * d.z;
      if (squared / kTwoPi > 0.25f) {
        // Drops whole turns. A length of 5 rounds to 1 turn and scales by (5 - 6.283) / 5 =
        // -0.257, the same rotation the other way round at length 1.283; a length of 3 rounds to 0
        // turns and is unchanged. The result is stored in the snapshot, so later frames start from
        // it.
        const float turns = std::round(length / kTwoPi);
        const float scale = (length - turns * kTwoPi) / length;
        e.fromRotation = {e.fromRotation.x * scale, e.fromRotation.y * scale, e.fromRotation.z * scale, 0.0f};
      }
    }
    out.rotation = Lerp2(e.fromRotation, p, out.rotation, k);
    out.rotation.w = 0.0f;
    out.scale = Lerp2(e.fromScale, p, out.scale, k);
    out.translation = Lerp2(e.fromTranslation, p, out.translation, k);
  });
  channel.previousTime = channel.time;
  channel.mode |= kChannelMotionWritten;
}

}  // namespace zyn
