#include "engine/anim/graph/AnimClipDecode.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/anim/graph/AnimClipComponent.h"

namespace zyn {

namespace {

constexpr float kClipTwoPi = 6.2831855f;
// Rotation vectors whose components are all below this count as no rotation.
constexpr float kNearZeroRotation = 1.0f / 16384.0f;
// Floats of the working transform: rotation, translation, scale, and four read and dropped.
constexpr uint32_t kWorkingSlots = 16;
constexpr uint32_t kSlotRotation = 0;
constexpr uint32_t kSlotTranslation = 4;
constexpr uint32_t kSlotScale = 8;

struct alignas(16) WorkingTransform {
  float slot[kWorkingSlots];
};

void SetNeutral(WorkingTransform* t, const SkeletonSegment& bone) {
  memset(t, 0, sizeof *t);
  memcpy(&t->slot[kSlotTranslation], &bone.pivot, sizeof(Vector4));
  std::fill_n(&t->slot[kSlotScale], 4, 1.0f);
}

// The previous and current frames of a decode.
struct FramePair {
  int32_t previous;
  int32_t current;
  float fraction;
};

FramePair PairFor(const AnimDecompressRequest& request, uint32_t frames) {
  const int32_t last = static_cast<int32_t>(frames) - 1;
  FramePair pair = {0, std::clamp(request.frame, 0, last), request.fraction};
  pair.previous = pair.current - 1;
  if (pair.previous < 0) {
    if (request.flags & kAnimRequestLoop) {
      pair.previous = last;
    } else {
      // The first interval shows key 0.
      pair.previous = 0;
      pair.fraction = 1.0f;
    }
  }
  return pair;
}

// Values of one component at the pair's frames; true when it is constant.
bool DecodeComponent(const AnimClipComponent& component, int32_t previous, int32_t current, AnimCurveCursor* cursor,
                     float* a, float* b) {
  switch (component.type) {
    case kAnimFullRate:
      *a = component.Key(static_cast<uint32_t>(previous));
      *b = component.Key(static_cast<uint32_t>(current));
      return false;
    case kAnimConstant:
      *a = *b = component.Key(0);
      return true;
    case kAnimVariableRate:
      cursor->Bind(component);
      cursor->EvaluatePair(previous, current, a, b);
      return false;
    default:
      *a = *b = 0.0f;
      return false;
  }
}

float ExactLength(const float* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// Moves rotation vector a by whole turns toward b so the interpolation takes the short way.
// The exact square root keeps the result the same on every CPU.
void UnwrapRotation(float* a, const float* b) {
  float dv[3];
  for (int i = 0; i < 3; ++i) dv[i] = (b[i] - a[i]) / kClipTwoPi;
  const float s2 = dv[0] * dv[0] + dv[1] * dv[1] + dv[2] * dv[2];
  if (!(s2 > 0.25f)) return;
  if (std::fabs(a[0]) < kNearZeroRotation && std::fabs(a[1]) < kNearZeroRotation && std::fabs(a[2]) < kNearZeroRotation) {
    const float scale = kClipTwoPi / ExactLength(b);
    for (int i = 0; i < 4; ++i) a[i] = b[i] * scale;
    return;
  }
  const float turns = std::trunc(std::sqrt(s2) + 0.5f);
  const float scale = kClipTwoPi * turns / ExactLength(a);
  for (int i = 0; i < 4; ++i) a[i] -= a[i] * scale;
}

void Lerp(float* out, const float* a, const float* b, float fraction, uint32_t lanes) {
  for (uint32_t i = 0; i < lanes; ++i) out[i] = a[i] + (b[i] - a[i]) * fraction;
}

void WriteBone(AnimBoneTransform* out, const WorkingTransform& t, float weight, bool accumulate) {
  float* lanes = &out->rotation.x;
  for (uint32_t i = 0; i < 12; ++i) {
    const float value = t.slot[i] * weight;
    lanes[i] = accumulate ? lanes[i] + value : value;
  }
}

// Moves the streams past one channel without decoding it.
void SkipClipChannel(uint16_t mask, const uint16_t** types, const uint8_t** keys, uint32_t frames) {
  for (int bits = std::popcount(mask); bits > 0; --bits) ReadClipComponent(types, keys, frames);
}

bool IsHoldFrame(const AnimClip& clip, int32_t frame) {
  if (clip.holdFrames == nullptr) return false;
  for (const uint32_t* at = clip.holdFrames.Get(); *at != 0; ++at) {
    if (*at == static_cast<uint32_t>(frame)) return true;
  }
  return false;
}

void FillUnanimatedBones(const AnimDecompressRequest& request, const SkeletonSegment* bones, AnimBoneTransform* pose) {
  for (const BoneWeightRange* range = request.ranges; range->first != kBoneRangeEnd; ++range) {
    if (!(range->weight > 0.0f)) continue;
    const float weight = request.weight * range->weight;
    const int32_t last = std::min<int32_t>(range->last, static_cast<int32_t>(request.boneCount) - 1);
    for (int32_t b = std::max<int32_t>(range->first, 0); b <= last; ++b) {
      if (HasBone(request.bonesPresent, static_cast<uint32_t>(b))) continue;
      const float* pivot = bones[b].pivot;
      pose[b].rotation = {0.0f, 0.0f, 0.0f, 0.0f};
      pose[b].translation = {pivot[0] * weight, pivot[1] * weight, pivot[2] * weight, pivot[3] * weight};
      pose[b].scale = {weight, weight, weight, weight};
    }
  }
}

// Lane of an extra-track component (0 and 1 x, 2 y, 3 z, 4 w); -1 stores nothing.
int32_t ExtraTrackLane(int16_t component) {
  return component > kMaxExtraTrackComponent ? -1 : std::max<int32_t>(component - 1, 0);
}

void ClearExtraTracks(AnimExtraTrackArea* extras, uint32_t boneCount) {
  memset(extras->custom, 0, sizeof extras->custom);
  extras->customMask = 0;
  extras->boneMask = 0;
  memset(static_cast<void*>(extras->Bones()), 0, boneCount * sizeof(Vector4));
}

// Stores one extra-track value; a bone past the skeleton's is dropped.
void StoreExtraTrack(AnimExtraTrackArea* extras, uint32_t boneCount, int16_t target, int16_t component, float value) {
  const int32_t lane = ExtraTrackLane(component);
  if (target > 0) {
    const uint32_t vector = static_cast<uint32_t>(target - 1);
    if (vector >= kAnimCustomVectors) return;
    extras->customMask = static_cast<uint8_t>(extras->customMask | (1u << vector));
    if (lane >= 0) (&extras->custom[vector].x)[lane] = value;
    return;
  }
  const uint32_t bone = static_cast<uint32_t>(-target);
  if (lane < 0 || bone >= boneCount) return;
  (&extras->Bones()[bone].x)[lane] = value;
  extras->boneMask = static_cast<uint8_t>(extras->boneMask | (1u << lane));
}

void DecodeExtraTracks(const AnimDecompressRequest& request, const FramePair& pair, AnimCurveCursor* cursor,
                       AnimExtraTrackArea* extras) {
  const AnimClip& clip = *request.clip;
  ClearExtraTracks(extras, request.boneCount);
  const uint16_t* descriptors = reinterpret_cast<const uint16_t*>(clip.extraTrackDescriptors.Get());
  const uint8_t* keys = clip.extraTrackKeys.Get();
  for (uint32_t t = 0; t < clip.extraTrackCount; ++t) {
    const int16_t target = static_cast<int16_t>(descriptors[0]);
    const int16_t component = static_cast<int16_t>(descriptors[1]);
    descriptors += 2;
    const AnimClipComponent curve = ReadClipComponent(&descriptors, &keys, clip.frameCount);
    float a, b;
    DecodeComponent(curve, pair.previous, pair.current, cursor, &a, &b);
    StoreExtraTrack(extras, request.boneCount, target, component, a * (1.0f - pair.fraction) + b * pair.fraction);
  }
}

}  // namespace

void SetAllBones(uint32_t* bones) { std::fill_n(bones, kBoneSetWords, 0xFFFFFFFFu); }

void ExpandBoneWeights(const BoneWeightRange* ranges, float* weights, uint32_t count) {
  if (ranges == nullptr) ranges = kDefaultBoneRanges;
  std::fill_n(weights, count, 0.0f);
  for (; ranges->first != kBoneRangeEnd && ranges->first >= 0 && static_cast<uint32_t>(ranges->first) < count; ++ranges) {
    const int32_t last = std::min<int32_t>(ranges->last, static_cast<int32_t>(count) - 1);
    for (int32_t b = ranges->first; b <= last; ++b) weights[b] = ranges->weight;
  }
}

void CopyBoneWeightRanges(BoneWeightRange* destination, const BoneWeightRange* source) {
  if (source == nullptr) source = kDefaultBoneRanges;
  uint32_t i = 0;
  for (; i < kMaxRequestRanges && source[i].first != kBoneRangeEnd; ++i) {
    destination[i] = source[i];
    destination[i].last = std::min(destination[i].last, kDefaultRangeLastBone);
  }
  destination[i] = {0.0f, kBoneRangeEnd, kBoneRangeEnd};
}

void DecodeClipFrame(const AnimDecompressRequest& request, const uint16_t* channelToBone, const SkeletonSegment* bones,
                     AnimBoneTransform* pose, AnimExtraTrackArea* extras, Vector4* rootTranslation,
                     Vector4* rootRotation) {
  const AnimClip& clip = *request.clip;
  const bool wantRoot = rootTranslation != nullptr && rootRotation != nullptr;
  if (wantRoot) {
    *rootTranslation = {0.0f, 0.0f, 0.0f, 0.0f};
    *rootRotation = {0.0f, 0.0f, 0.0f, 0.0f};
  }
  float weights[kMaxClipChannels];
  const uint32_t boneCount = std::min(request.boneCount, kMaxClipChannels);
  ExpandBoneWeights(request.ranges, weights, boneCount);
  const FramePair pair = PairFor(request, clip.frameCount);
  const bool hold = IsHoldFrame(clip, pair.current);
  const bool accumulate = (request.flags & kAnimRequestAccumulate) != 0;
  AnimCurveCursor cursors[kAnimCurveCursors];

  // A clip without channels may have no channel blocks at all.
  const uint32_t channels = clip.channelCount;
  const uint16_t* masks = channels != 0 ? clip.masks.Get() + kClipMaskLead / 2 : nullptr;
  const uint16_t* types = clip.types.Get();
  const uint8_t* keys = channels != 0 ? clip.keys.Get() + kClipKeyLead : nullptr;
  for (uint32_t c = 0; c < channels; ++c) {
    const uint16_t mask = masks[c];
    const uint32_t bone = channelToBone != nullptr ? channelToBone[c] : kUnmappedChannel;
    if (bone >= boneCount) {
      SkipClipChannel(mask, &types, &keys, clip.frameCount);
      continue;
    }
    if (!(weights[bone] > 0.0f) || !HasBone(request.drawableBones, bone)) {
      if (!accumulate) pose[bone] = {};
      SkipClipChannel(mask, &types, &keys, clip.frameCount);
      continue;
    }
    const float weight = weights[bone] * request.weight;
    WorkingTransform a;
    SetNeutral(&a, bones[bone]);
    WorkingTransform b = a;
    bool varies = false;
    uint32_t rank = 0;
    for (uint32_t bits = mask; bits != 0; bits &= bits - 1) {
      const uint32_t k = static_cast<uint32_t>(std::countr_zero(bits));
      const AnimClipComponent component = ReadClipComponent(&types, &keys, clip.frameCount);
      varies |= !DecodeComponent(component, pair.previous, pair.current, &cursors[rank++], &a.slot[k], &b.slot[k]);
    }
    WorkingTransform result = a;
    if (varies && mask != 0 && !hold) {
      if ((request.flags & kAnimRequestLoop) && c == 0 && pair.current == 0) {
        // The previous frame is the loop's last: move the current one past the loop's end.
        for (int i = 0; i < 3; ++i) {
          b.slot[kSlotTranslation + i] += clip.loopRootTranslation[i];
          b.slot[kSlotRotation + i] += clip.loopRootRotation[i];
        }
      }
      Lerp(&result.slot[kSlotTranslation], &a.slot[kSlotTranslation], &b.slot[kSlotTranslation], pair.fraction, 8);
      UnwrapRotation(&a.slot[kSlotRotation], &b.slot[kSlotRotation]);
      Lerp(&result.slot[kSlotRotation], &a.slot[kSlotRotation], &b.slot[kSlotRotation], pair.fraction, 4);
    }
    if (c == 0 && wantRoot) {
      memcpy(rootTranslation, &result.slot[kSlotTranslation], sizeof(Vector4));
      memcpy(rootRotation, &result.slot[kSlotRotation], sizeof(Vector4));
    }
    WriteBone(&pose[bone], result, weight, accumulate);
  }
  if (request.flags & kAnimRequestFill) FillUnanimatedBones(request, bones, pose);
  if (clip.extraTrackCount != 0 && extras != nullptr) {
    DecodeExtraTracks(request, pair, &cursors[kAnimCurveCursors - 1], extras);
  }
}

void DecodeSingleFrameClip(uint32_t boneCount, const AnimClip& clip, const uint16_t* channelToBone,
                           const float* weights, const SkeletonSegment* bones, float weight, AnimBoneTransform* pose,
                           bool holdsPose) {
  if (clip.channelCount == 0) return;
  const uint16_t* masks = clip.masks.Get() + kClipMaskLead / 2;
  const uint8_t* keys = clip.keys.Get() + kClipKeyLead;
  for (uint32_t c = 0; c < clip.channelCount; ++c) {
    const uint16_t mask = masks[c];
    const uint32_t bone = channelToBone != nullptr ? channelToBone[c] : kUnmappedChannel;
    if (bone >= boneCount) {
      keys += 4 * static_cast<uint32_t>(std::popcount(mask));
      continue;
    }
    WorkingTransform t;
    SetNeutral(&t, bones[bone]);
    for (uint32_t k = 0; k < kWorkingSlots; ++k) {
      if (!((mask >> k) & 1)) continue;
      memcpy(&t.slot[k], keys, sizeof(float));
      keys += 4;
    }
    t.slot[kSlotRotation + 3] = 0.0f;
    WriteBone(&pose[bone], t, weight * weights[bone], holdsPose);
  }
}

void DecodeSingleFrameExtraTracks(uint32_t boneCount, const AnimClip& clip, AnimExtraTrackArea* extras) {
  ClearExtraTracks(extras, boneCount);
  const int16_t* descriptors = reinterpret_cast<const int16_t*>(clip.extraTrackDescriptors.Get());
  const uint8_t* keys = clip.extraTrackKeys.Get();
  for (uint32_t t = 0; t < clip.extraTrackCount; ++t, descriptors += 2) {
    if (descriptors[1] > kMaxExtraTrackComponent) continue;   // reads nothing
    float value;
    memcpy(&value, keys, sizeof value);
    keys += 4;
    StoreExtraTrack(extras, boneCount, descriptors[0], descriptors[1], value);
  }
}

void SampleClipRoot(Quaternion* rotation, Vector4* translation, const AnimClip& clip, float time) {
  *rotation = {0.0f, 0.0f, 0.0f, 1.0f};
  *translation = {0.0f, 0.0f, 0.0f, 0.0f};
  if (!(time > 0.0f) || clip.frameCount < 2 || clip.channelCount == 0) return;
  const float x = time / static_cast<float>(clip.frameDuration);
  const int32_t last = clip.frameCount - 1;
  // Both frames are clamped after the previous one is taken, so a time past the end holds the last key.
  const float whole = std::min(std::trunc(x), static_cast<float>(clip.frameCount));
  const float fraction = x - std::trunc(x);
  const int32_t unclamped = static_cast<int32_t>(whole);
  const int32_t frame = std::min(unclamped, last);
  const int32_t previous = std::min(std::max(unclamped - 1, 0), last);
  WorkingTransform a = {}, b = {};
  const uint16_t mask = clip.masks.Get()[kClipMaskLead / 2];
  const uint16_t* types = clip.types.Get();
  const uint8_t* keys = clip.keys.Get() + kClipKeyLead;
  for (uint32_t k = 0; k < kWorkingSlots; ++k) {
    if (!((mask >> k) & 1)) continue;
    const AnimClipComponent component = ReadClipComponent(&types, &keys, clip.frameCount);
    float before, now;
    AnimCurveCursor cursor;
    DecodeComponent(component, previous, frame, &cursor, &before, &now);
    b.slot[k] = now;
    // The first interval interpolates from the origin.
    if (frame > 0) a.slot[k] = before;
  }
  UnwrapRotation(&a.slot[kSlotRotation], &b.slot[kSlotRotation]);
  Vector3 rotationVector;
  Lerp(&rotationVector.x, &a.slot[kSlotRotation], &b.slot[kSlotRotation], fraction, 3);
  rotationVector.w = 0.0f;
  rotation->FromRotationVector(rotationVector);
  Lerp(&translation->x, &a.slot[kSlotTranslation], &b.slot[kSlotTranslation], fraction, 3);
}

}  // namespace zyn
