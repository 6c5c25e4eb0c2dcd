#include "engine/anim/layered/channels/AnimChannelSampling.h"

#include <algorithm>

#include "engine/anim/graph/clips/AnimClipDecode.h"
#include "engine/anim/layered/channels/AnimChannelBoneMap.h"
#include "engine/anim/layered/AnimComponent.h"

namespace zyn {

const BoneWeightRange kLayeredDefaultBoneWeights[2] = {{1.0f, 0, 250}, {0.0f, kBoneRangeEnd, kBoneRangeEnd}};

namespace {

Vector4 Add(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
Vector4 Scale(const Vector4& a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }

AnimBoneTransform Neutral(const SkeletonSegment& bone) {
  return {{0.0f, 0.0f, 0.0f, 0.0f},
          {bone.pivot[0], bone.pivot[1], bone.pivot[2], bone.pivot[3]},
          {1.0f, 1.0f, 1.0f, 1.0f}};
}

// One bone's value v joins the pose record `out` with sample weight s and keep factor m.
void Join(AnimBoneTransform* out, const AnimBoneTransform& v, const SkeletonSegment& bone, float s, float m,
          SampleRule rule) {
  switch (rule) {
    case SampleRule::kReplace:
      out->rotation = Scale(v.rotation, s);
      out->translation = Add(Scale(Neutral(bone).translation, m), Scale(v.translation, s));
      out->scale = Add({m, m, m, m}, Scale(v.scale, s));
      break;
    case SampleRule::kBlendOver:
      out->rotation = Add(Scale(out->rotation, m), Scale(v.rotation, s));
      out->translation = Add(Scale(out->translation, m), Scale(v.translation, s));
      out->scale = Add(Scale(out->scale, m), Scale(v.scale, s));
      break;
    case SampleRule::kAdd:
      out->rotation = Add(out->rotation, Scale(v.rotation, s));
      out->translation = Add(out->translation, Scale(v.translation, s));
      out->scale = Add(out->scale, Scale(v.scale, s));
      break;
    case SampleRule::kAdditive:
      out->rotation = Add(out->rotation, Scale(v.rotation, s));
      out->translation = Add(out->translation, Scale(v.translation, s));
      out->scale = Add(out->scale, Scale(Add(v.scale, {-1.0f, -1.0f, -1.0f, -1.0f}), s));
      break;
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
  const uint32_t* tracked = map.Tracked();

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
  for (uint32_t b = first; b < last && !joined; ++b) {
    const float boneWeight = weights[b];
    if (!(boneWeight > 0.0f) || (direct && HasBone(tracked, b))) continue;
    const float s = sample.weight * boneWeight;
    const float m = 1.0f - (1.0f - sample.keep) * boneWeight;
    // Bones the clip lacks move toward their neutral transform by their range's weight.
    Join(&pose[b], HasBone(tracked, b) ? scratch[b] : Neutral(segments[b]), segments[b], s, m, sample.rule);
  }
  if (sample.rule == SampleRule::kReplace && argument == 0) {
    for (uint32_t b = map.End(); b < last; ++b) {
      if (!(weights[b] > 0.0f)) pose[b] = Neutral(segments[b]);
    }
  }
}

}  // namespace zyn
