#include "engine/anim/layered/AnimChannelSampling.h"

#include <algorithm>
#include <xmmintrin.h>

#include "engine/anim/graph/AnimClipDecode.h"
#include "engine/anim/layered/AnimChannelBoneMap.h"
#include "engine/anim/layered/AnimComponent.h"

namespace zyn {

const BoneWeightRange kLayeredDefaultBoneWeights[2] = {{1.0f, 0, 250}, {0.0f, kBoneRangeEnd, kBoneRangeEnd}};

namespace {

AnimBoneTransform Neutral(const SkeletonSegment& bone) {
  return {{0.0f, 0.0f, 0.0f, 0.0f},
          {bone.pivot[0], bone.pivot[1], bone.pivot[2], bone.pivot[3]},
          {1.0f, 1.0f, 1.0f, 1.0f}};
}

// Bones first..last-1 with weight above 0 join the pose by `rule`: a tracked bone's decoded value
// (skipped after a direct decode, which joined it already), an untracked one's neutral
// transform. Bone b joins with sample weight s = weight x w(b) and keep factor
// m = 1 - (1 - keep) x w(b); every lane takes the same products and sums as a scalar join.
template <SampleRule rule>
void JoinBones(AnimBoneTransform* pose, const AnimBoneTransform* decoded, const SkeletonSegment* segments,
               const float* weights, const uint32_t* tracked, uint32_t first, uint32_t last, bool direct,
               const ChannelSample& sample) {
  const __m128 one = _mm_set1_ps(1.0f);
  for (uint32_t b = first; b < last; ++b) {
    const float boneWeight = weights[b];
    const bool isTracked = HasBone(tracked, b);
    if (!(boneWeight > 0.0f) || (direct && isTracked)) continue;
    const __m128 s = _mm_set1_ps(sample.weight * boneWeight);
    const __m128 m = _mm_set1_ps(1.0f - (1.0f - sample.keep) * boneWeight);
    const __m128 pivot = _mm_loadu_ps(segments[b].pivot);
    // Bones the clip lacks move toward their neutral transform by their range's weight.
    const __m128 rotation = isTracked ? _mm_load_ps(&decoded[b].rotation.x) : _mm_setzero_ps();
    const __m128 translation = isTracked ? _mm_load_ps(&decoded[b].translation.x) : pivot;
    const __m128 scale = isTracked ? _mm_load_ps(&decoded[b].scale.x) : one;
    float* out = &pose[b].rotation.x;
    float* outTranslation = &pose[b].translation.x;
    float* outScale = &pose[b].scale.x;
    if constexpr (rule == SampleRule::kReplace) {
      _mm_store_ps(out, _mm_mul_ps(rotation, s));
      _mm_store_ps(outTranslation, _mm_add_ps(_mm_mul_ps(pivot, m), _mm_mul_ps(translation, s)));
      _mm_store_ps(outScale, _mm_add_ps(m, _mm_mul_ps(scale, s)));
    } else if constexpr (rule == SampleRule::kBlendOver) {
      _mm_store_ps(out, _mm_add_ps(_mm_mul_ps(_mm_load_ps(out), m), _mm_mul_ps(rotation, s)));
      _mm_store_ps(outTranslation, _mm_add_ps(_mm_mul_ps(_mm_load_ps(outTranslation), m), _mm_mul_ps(translation, s)));
      _mm_store_ps(outScale, _mm_add_ps(_mm_mul_ps(_mm_load_ps(outScale), m), _mm_mul_ps(scale, s)));
    } else {
      _mm_store_ps(out, _mm_add_ps(_mm_load_ps(out), _mm_mul_ps(rotation, s)));
      _mm_store_ps(outTranslation, _mm_add_ps(_mm_load_ps(outTranslation), _mm_mul_ps(translation, s)));
      // Additive scales add their difference from 1.
      const __m128 added = rule == SampleRule::kAdditive ? _mm_add_ps(scale, _mm_set1_ps(-1.0f)) : scale;
      _mm_store_ps(outScale, _mm_add_ps(_mm_load_ps(outScale), _mm_mul_ps(added, s)));
    }
  }
}

void Join(AnimBoneTransform* pose, const AnimBoneTransform* decoded, const SkeletonSegment* segments,
          const float* weights, const uint32_t* tracked, uint32_t first, uint32_t last, bool direct,
          const ChannelSample& sample) {
  switch (sample.rule) {
    case SampleRule::kReplace:
      return JoinBones<SampleRule::kReplace>(pose, decoded, segments, weights, tracked, first, last, direct, sample);
    case SampleRule::kBlendOver:
      return JoinBones<SampleRule::kBlendOver>(pose, decoded, segments, weights, tracked, first, last, direct, sample);
    case SampleRule::kAdd:
      return JoinBones<SampleRule::kAdd>(pose, decoded, segments, weights, tracked, first, last, direct, sample);
    case SampleRule::kAdditive:
      return JoinBones<SampleRule::kAdditive>(pose, decoded, segments, weights, tracked, first, last, direct, sample);
  }
}

// What every channel's request starts from: the default range list, no bones marked present,
// the clip's kept table. Copied whole, it costs less than clearing and filling a request.
const AnimDecompressRequest& RequestTemplate() {
  static const AnimDecompressRequest kTemplate = [] {
    AnimDecompressRequest request = {};
    CopyBoneWeightRanges(request.ranges, nullptr);
    return request;
  }();
  return kTemplate;
}

// Decodes the channel's tracks into `out` with `weight`, stored or added, and its extra tracks
// into `extras`.
void DecodeChannel(const AnimChannel& channel, const ChannelSample& sample, const AnimChannelBoneMap& map,
                   const float* weights, uint32_t bones, AnimBoneTransform* out, float weight, bool accumulate,
                   AnimExtraTrackArea* extras) {
  const AnimClip& clip = *channel.clip;
  const SkeletonSegment* segments = channel.layer->skeleton->bones.GetBones();
  if (clip.frameCount <= 1) {
    DecodeSingleFrameClip(bones, clip, map.Map(), weights, segments, weight, out, accumulate);
    if (clip.extraTrackCount != 0) DecodeSingleFrameExtraTracks(bones, clip, extras);
    return;
  }
  AnimDecompressRequest request = RequestTemplate();
  request.boneCount = bones;
  request.flags = static_cast<uint8_t>(((channel.mode & kChannelLoop) ? kAnimRequestLoop : 0) |
                                       (accumulate ? kAnimRequestAccumulate : 0));
  request.clip = &clip;
  request.weight = weight;
  request.frame = sample.key;
  request.fraction = sample.fraction;
  std::copy(map.Weighted(), map.Weighted() + kBoneSetWords, request.drawableBones);
  DecodeClipFrame(request, map.Map(), segments, out, extras, nullptr, nullptr);
}

// Custom vectors go to the drawable's shader values; the per-bone vectors with their mask,
// unless the layer keeps them.
void SendExtraTracks(AnimLayer& layer, AnimExtraTrackArea& extras, uint32_t bones) {
  AnimInstanceHooks& hooks = layer.component->Hooks();
  for (uint32_t v = 0; v < kAnimCustomVectors; ++v) {
    if (extras.customMask & (1u << v)) hooks.SetShaderValue(v, extras.custom[v]);
  }
  if (extras.boneMask != 0 && !layer.keepFloatTracks) hooks.SetBoneFloats(extras.Bones(), bones, extras.boneMask);
}

}  // namespace

void ExpandLayerBoneWeights(const BoneWeightRange* table, float* weights, uint32_t bones) {
  if (table == nullptr) table = kLayeredDefaultBoneWeights;
  uint32_t b = 0;
  // Every range reaches at least one bone further or is passed over, so bones + 1 ranges suffice.
  for (uint32_t r = 0; b < bones && r <= bones && table[r].first != kBoneRangeEnd; ++r) {
    const int32_t lastBone = table[r].last;
    const uint32_t stop = lastBone < static_cast<int32_t>(b) ? b : std::min(bones, static_cast<uint32_t>(lastBone) + 1);
    std::fill(weights + b, weights + stop, table[r].weight);
    b = stop;
  }
  std::fill(weights + b, weights + bones, 0.0f);
}

void SampleChannel(AnimChannel& channel, const ChannelSample& sample, const BoneWeightRange* table, uint8_t argument) {
  AnimLayer& layer = *channel.layer;
  const AnimLayerSkeleton& skeleton = *layer.skeleton;
  const uint32_t bones = std::min(skeleton.BoneCount(), kMaxAnimatedBones);
  const uint32_t first = channel.firstBone;
  const uint32_t last = std::min<uint32_t>(first + channel.boneCount, bones);
  AnimBoneTransform* pose = layer.Pose();
  const SkeletonSegment* segments = skeleton.bones.GetBones();

  // Bones outside the channel's range count as weight 0: the map leaves them out.
  const float* weights = layer.boneWeightCache.Get(table, bones);
  const AnimChannelBoneMap& map =
      channel.boneMap.Update(*channel.clip, skeleton, first, last, weights, layer.boneWeightCache.Serial());

  // Where every bone of the range has weight 1, replacing at full layer weight is the decoder's
  // weighted store and adding its weighted sum: the tracks go straight into the pose.
  const bool direct =
      map.Whole() && (sample.rule == SampleRule::kAdd || (sample.rule == SampleRule::kReplace && sample.keep == 0.0f));
  AnimBoneTransform* scratch = layer.component->ChannelScratch();
  AnimExtraTrackArea* extras = layer.component->ExtraTracks();
  if (direct) {
    DecodeChannel(channel, sample, map, weights, bones, pose, sample.weight, sample.rule == SampleRule::kAdd, extras);
  } else {
    DecodeChannel(channel, sample, map, weights, bones, scratch, 1.0f, false, extras);
  }
  if (channel.clip->extraTrackCount != 0) SendExtraTracks(layer, *extras, bones);
  // A direct decode has joined every tracked bone; with all of the range tracked nothing is left.
  const bool joined = direct && first < last && map.TrackedCount() == last - first;
  if (!joined) Join(pose, scratch, segments, weights, map.Tracked(), first, last, direct, sample);
  if (sample.rule == SampleRule::kReplace && argument == 0) {
    for (uint32_t b = map.End(); b < last; ++b) {
      if (!(weights[b] > 0.0f)) pose[b] = Neutral(segments[b]);
    }
  }
}

}  // namespace zyn
