// The layer's evaluation: blend weights, sampling the channels, mirroring, and the cross-fade
// combined into the lower layers' pose.
#include <algorithm>
#include <cfloat>
#include <utility>

#include "engine/anim/layered/AnimBlendWeights.h"
#include "engine/anim/layered/channels/AnimChannelSampling.h"
#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/AnimTransition.h"

namespace zyn {

namespace {

void MirrorPose(AnimLayer& layer) {
  AnimBoneTransform* pose = layer.Pose();
  const uint32_t limit = std::min<uint32_t>(layer.channels[0].boneCount, layer.BoneCount());
  for (uint32_t b = 0; b < limit; ++b) {
    pose[b].rotation = {pose[b].rotation.x, -pose[b].rotation.y, -pose[b].rotation.z, 0.0f};
    pose[b].translation = {-pose[b].translation.x, pose[b].translation.y, pose[b].translation.z, 0.0f};
  }
  // Both runs stay inside the bones the first channel covers.
  for (const AnimMirrorRun& run : layer.skeleton->mirrorRuns) {
    // A run with count 0 ends the list; runs after it are not read.
    if (run.count == 0) break;
    if (run.a >= limit || run.b >= limit) continue;
    // With limit 16, a run of 4 from bone 10 to bone 14 is cut to min(4, 6, 2) = 2 swaps.
    const uint32_t n = std::min({static_cast<uint32_t>(run.count), limit - run.a, limit - run.b});
    for (uint32_t i = 0; i < n; ++i) std::swap(pose[run.a + i], pose[run.b + i]);
  }
}

}  // namespace

// Clips of 30 and 60 frames at weights 0.5 and 0.5 give a sum of 45, so the rates become 0.67 and
// 1.33 and both clips last as long as one of 45 frames. The weights must be set before this runs.
void AnimLayer::SyncChannelRates(uint32_t count) {
  count = std::min(count, channelCount);
  float sum = 0.0f;
  for (uint32_t j = 0; j < count; ++j) {
    const AnimClip* clip = channels[j].clip;
    if (clip != nullptr) sum += static_cast<float>(clip->frameCount) * weights[j];
  }
  if (sum == 0.0f) return;
  for (uint32_t i = 0; i < count; ++i) {
    const AnimClip* clip = channels[i].clip;
    if (clip != nullptr) channels[i].rate = static_cast<float>(clip->frameCount) / sum;
  }
}

// Modes with a callback leave weights and rates to that callback; without one installed, the
// weights stay as they were. The built-in modes write their weights first, zero the rest, and only
// then sync the rates, which are worked out from those weights.
void AnimLayer::SetBlendWeights(uint8_t argument, bool replace) {
  if (blendMode >= kFirstCallbackBlendMode) {
    if (blendCallback != nullptr) {
      blendCallback(blendUser, {this, 0, argument, static_cast<uint8_t>(replace), blendMode, kind});
    }
    return;
  }
  const AnimBlendResult result = BlendModeWeights(blendMode, blendX, blendY);
  const uint32_t n = std::min<uint32_t>(result.count, static_cast<uint32_t>(weights.size()));
  for (uint32_t i = 0; i < n; ++i) weights[i] = result.weights[i];
  ZeroWeightsFrom(result.count);
  if (result.syncCount != 0) SyncChannelRates(result.syncCount);
}

void AnimLayer::Evaluate(uint8_t argument, bool replace) {
  if (channelCount == 0 || skeleton == nullptr) return;
  SetBlendWeights(argument, replace);
  lastX = blendX;
  lastY = blendY;
  lastZ = blendZ;
  lastBlendMode = blendMode;
  // Starting from FLT_MIN keeps the division finite when all weights are zero; it is too small to
  // change an ordinary sum.
  float sum = FLT_MIN;
  for (uint32_t i = 0; i < channelCount; ++i) sum += weights[i];
  const float inverse = 1.0f / sum;
  const bool mirrored = (flags & kLayerMirrorActive) != 0;
  // The mirror pass at the end flips the whole pose, including what the lower layers left in it.
  // Flipping that part beforehand makes the two sign changes cancel, so only this layer's
  // contribution ends up mirrored. A replacing layer overwrites the pose and doesn't need it.
  if (kind != kLayerReplace && mirrored) MirrorPose(*this);
  bool sampled = false;
  for (uint32_t i = 0; i < channelCount; ++i) {
    AnimChannel& channel = channels[i];
    // At least one channel always contributes: the last when none did before it.
    if (weights[i] == 0.0f && (sampled || i + 1 != channelCount)) continue;
    if (channel.clip != nullptr) {
      const float step = channel.FrameStep();
      // Clamped as floats first, so any time converts to a key.
      const float lastKey = static_cast<float>(channel.clip->frameCount - 1);
      // With a step of 100, time 250 gives key 2 and fraction 0.5. A time past the end stays on
      // the last key, with the fraction held to 1.
      int32_t key = static_cast<int32_t>(std::clamp(channel.time / step, 0.0f, lastKey));
      const int32_t previousKey = static_cast<int32_t>(std::clamp(channel.previousTime / step, -1.0f, lastKey + 1.0f));
      // A previous time later than the current key means playback wrapped or restarted. Moving it
      // one step before the first key makes the sampled interval run forward again.
      if (previousKey < 0 || previousKey > key) channel.previousTime = -step;
      float fraction = std::min((channel.time - static_cast<float>(key) * step) / step, 1.0f);
      if (channel.time < 0.0f) {
        key = 0;
        fraction = 0.0f;
      }
      // Channel weights are normalised and then scaled by the layer weight: weights 1 and 3 at
      // layer weight 0.5 become 0.125 and 0.375, and the lower pose's share is 0.5.
      ChannelSample sample = {key, fraction, inverse * weights[i] * weight, 1.0f - weight, SampleRule::kAdd};
      // Only the first contributing channel may replace the pose or blend over it; later ones add
      // to its result, or they would wipe out what it wrote.
      if (!sampled && (kind == kLayerReplace || replace)) {
        sample.rule = SampleRule::kReplace;
      } else if (kind == kLayerBlendOver && !sampled) {
        sample.rule = SampleRule::kBlendOver;
      } else if (kind == kLayerAdditive) {
        sample.rule = SampleRule::kAdditive;
      } else if (kind > kLayerAdditive) {
        sample.weight = 0.0f;
      }
      SampleChannel(channel, sample, boneWeights, argument);
    }
    sampled = true;
    channel.previousTime = channel.time;
    channel.mode |= kChannelMotionWritten;
  }
  // One advanced layer anywhere in the component is enough, so the hook is called at most once per
  // evaluation.
  for (uint32_t l = 0; l < component->LayerCount(); ++l) {
    if (component->GetLayer(l)->flags & (kLayerAdvanced | kLayerAdvancedLast)) {
      component->Hooks().MarkTransformChanged();
      break;
    }
  }
  if (mirrored) MirrorPose(*this);
}

void AnimLayer::EvaluateWithTransition() {
  if (channelCount == 0 || weight == 0.0f || skeleton == nullptr) return;
  const bool transitionActive = (channels[0].mode & kChannelTransition) && transition.chain != kNoSnapshotBlock;
  // The additive case of the combine step below leaves out the layer weight, so an additive layer
  // that is partly faded is evaluated without the cross-fade.
  if (!transitionActive || (kind == kLayerAdditive && weight != 1.0f)) {
    Evaluate(0, false);
    return;
  }
  if (kind == kLayerReplace && weight == 1.0f) {
    TransitionBlend(*this);
    return;
  }
  // The blend runs on a copy of the lower layers' pose and is then combined into it.
  const uint32_t bones = BoneCount();
  AnimBoneTransform* lower = component->Pose();
  std::copy(lower, lower + bones, component->TransitionScratch());
  // TransitionBlend takes only the layer and works on the component's current pose, so the scratch
  // copy stands in for it during the call. After the second swap the scratch holds the blended
  // result and the lower pose is back in place.
  component->SwapPoseWithTransitionScratch();
  TransitionBlend(*this);
  component->SwapPoseWithTransitionScratch();
  const AnimBoneTransform* blended = component->TransitionScratch();
  AnimBoneTransform* pose = component->Pose();
  static const BoneWeightRange kAllBones[2] = {{1.0f, 0, 10000}, {0.0f, kBoneRangeEnd, kBoneRangeEnd}};
  const BoneWeightRange* table = boneWeights != nullptr ? boneWeights : kAllBones;
  const float w = kind == kLayerAdditive ? 1.0f : weight;
  // Bones outside the table's ranges keep the lower layers' pose. The walk stops at the end
  // marker, at a range starting outside the skeleton, or after bones + 1 entries, and the last
  // bone is clamped, which is how 10000 in the default table comes to mean every bone.
  for (uint32_t r = 0; r <= bones && table[r].first != kBoneRangeEnd; ++r) {
    const BoneWeightRange& range = table[r];
    if (range.first < 0 || static_cast<uint32_t>(range.first) >= bones) break;
    const uint32_t last = std::min<uint32_t>(std::max<int32_t>(range.last, range.first), bones - 1);
    // Layer weight 0.5 and range weight 0.5 give 0.25, so a blend-over layer takes a quarter of
    // its own pose and three quarters of the lower one.
    const float wr = w * range.weight;
    for (uint32_t b = static_cast<uint32_t>(range.first); b <= last; ++b) {
      const auto combine = [&](const Vector4& x, Vector4& p) {
        if (kind == kLayerReplace) {
          p = {x.x * wr, x.y * wr, x.z * wr, x.w * wr};
        } else if (kind == kLayerBlendOver) {
          const float keep = 1.0f - wr;
          p = {x.x * wr + p.x * keep, x.y * wr + p.y * keep, x.z * wr + p.z * keep, x.w * wr + p.w * keep};
        } else {
          const float r = range.weight;
          p = {p.x + x.x * r, p.y + x.y * r, p.z + x.z * r, p.w + x.w * r};
        }
      };
      combine(blended[b].rotation, pose[b].rotation);
      combine(blended[b].translation, pose[b].translation);
      combine(blended[b].scale, pose[b].scale);
    }
  }
}

}  // namespace zyn
