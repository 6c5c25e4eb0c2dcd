#include "engine/anim/graph/clips/AnimClipDecode.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <emmintrin.h>
#include <memory>

#include "engine/anim/graph/clips/AnimClipComponent.h"
#include "engine/anim/graph/clips/AnimClipDecodeTable.h"
#include "engine/anim/graph/clips/AnimClipDecodeUnwrap.h"

namespace zyn {

namespace {

// Floats of the working transform: rotation, translation, scale, and four read and dropped.
constexpr uint32_t kWorkingSlots = 16;
constexpr uint32_t kLaneGroups = 3;
constexpr uint32_t kGroupRotation = 0;
constexpr uint32_t kGroupTranslation = 1;
constexpr uint32_t kGroupScale = 2;

// The working transform of a channel in three lane groups (rotation, translation, scale), kept in
// registers: each decoded component is merged into its lane, never stored and read back wider.
struct TransformLanes {
  __m128 group[kLaneGroups];
};

// Row k: all-ones in slot k's lane of its group; slots 12-15 are decoded and dropped.
struct alignas(16) SlotSelectTable {
  uint32_t bits[kWorkingSlots][kLaneGroups][4];
};

constexpr SlotSelectTable MakeSlotSelectTable() {
  SlotSelectTable table = {};
  for (uint32_t k = 0; k < kLaneGroups * 4; ++k) table.bits[k][k / 4][k % 4] = 0xFFFFFFFFu;
  return table;
}

constexpr SlotSelectTable kSlotSelect = MakeSlotSelectTable();

__m128 SlotMask(uint32_t slot, uint32_t group) {
  return _mm_load_ps(reinterpret_cast<const float*>(kSlotSelect.bits[slot][group]));
}

__m128 Select(__m128 mask, __m128 yes, __m128 no) { return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no)); }

// Only the slot's own group is touched; slots past the last group are dropped.
void MergeSlot(TransformLanes* t, uint32_t slot, float value) {
  const __m128 splat = _mm_set1_ps(value);
  const uint32_t g = slot / 4;
  if (g == kGroupRotation) {
    t->group[kGroupRotation] = Select(SlotMask(slot, kGroupRotation), splat, t->group[kGroupRotation]);
  } else if (g == kGroupTranslation) {
    t->group[kGroupTranslation] = Select(SlotMask(slot, kGroupTranslation), splat, t->group[kGroupTranslation]);
  } else if (g == kGroupScale) {
    t->group[kGroupScale] = Select(SlotMask(slot, kGroupScale), splat, t->group[kGroupScale]);
  }
}

TransformLanes Neutral(const SkeletonSegment& bone) {
  return {{_mm_setzero_ps(), _mm_loadu_ps(bone.pivot), _mm_set1_ps(1.0f)}};
}

__m128 LerpLanes(__m128 a, __m128 b, __m128 fraction) { return _mm_add_ps(a, _mm_mul_ps(_mm_sub_ps(b, a), fraction)); }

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

template <bool accumulate>
void WriteBoneAs(AnimBoneTransform* out, const TransformLanes& t, __m128 weight) {
  float* lanes = &out->rotation.x;
  for (uint32_t g = 0; g < kLaneGroups; ++g) {
    const __m128 value = _mm_mul_ps(t.group[g], weight);
    _mm_storeu_ps(lanes + 4 * g, accumulate ? _mm_add_ps(_mm_loadu_ps(lanes + 4 * g), value) : value);
  }
}

void WriteBone(AnimBoneTransform* out, const TransformLanes& t, float weight, bool accumulate) {
  if (accumulate) {
    WriteBoneAs<true>(out, t, _mm_set1_ps(weight));
  } else {
    WriteBoneAs<false>(out, t, _mm_set1_ps(weight));
  }
}

bool IsHoldFrame(const AnimClip& clip, int32_t frame) {
  if (clip.holdFrames == nullptr) return false;
  for (const uint32_t* at = clip.holdFrames.Get(); *at != 0; ++at) {
    if (*at == static_cast<uint32_t>(frame)) return true;
  }
  return false;
}

// Bits [first, end) of word `word` of a bone set (bones word x 32 .. word x 32 + 31).
uint32_t BoneBitsInWord(uint32_t word, uint32_t first, uint32_t end) {
  const uint32_t low = word * 32;
  const uint32_t from = std::max(first, low) - low;
  const uint32_t to = std::min(end, low + 32) - low;
  if (from >= to) return 0;
  const uint32_t upTo = to == 32 ? 0xFFFFFFFFu : (1u << to) - 1;
  return upTo & ~((1u << from) - 1);
}

// Walks the bones the clip lacks a word at a time: a clip that drives every bone costs a test
// per 32 bones, not per bone.
void FillUnanimatedBones(const AnimDecompressRequest& request, const SkeletonSegment* bones, AnimBoneTransform* pose) {
  for (const BoneWeightRange* range = request.ranges; range->first != kBoneRangeEnd; ++range) {
    if (!(range->weight > 0.0f)) continue;
    const float weight = request.weight * range->weight;
    const int32_t last = std::min<int32_t>(range->last, static_cast<int32_t>(request.boneCount) - 1);
    const int32_t first = std::max<int32_t>(range->first, 0);
    if (first > last) continue;
    const uint32_t end = static_cast<uint32_t>(last) + 1;
    for (uint32_t word = static_cast<uint32_t>(first) / 32; word * 32 < end; ++word) {
      uint32_t missing = ~request.bonesPresent[word] & BoneBitsInWord(word, static_cast<uint32_t>(first), end);
      for (; missing != 0; missing &= missing - 1) {
        const uint32_t b = word * 32 + static_cast<uint32_t>(std::countr_zero(missing));
        const float* pivot = bones[b].pivot;
        pose[b].rotation = {0.0f, 0.0f, 0.0f, 0.0f};
        pose[b].translation = {pivot[0] * weight, pivot[1] * weight, pivot[2] * weight, pivot[3] * weight};
        pose[b].scale = {weight, weight, weight, weight};
      }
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

// Row k: all-ones in lane i when bit i of k is set.
struct alignas(16) LaneMaskTable {
  uint32_t bits[16][4];
};

constexpr LaneMaskTable MakeLaneMasks() {
  LaneMaskTable table = {};
  for (uint32_t k = 0; k < 16; ++k)
    for (uint32_t i = 0; i < 4; ++i) table.bits[k][i] = (k >> i) & 1 ? 0xFFFFFFFFu : 0u;
  return table;
}

constexpr LaneMaskTable kLaneMasks = MakeLaneMasks();

// A channel's slots at one frame (its frame row, or its base for a channel that does not vary),
// the translation's neutral lanes taken from the bone's pivot. Those lanes hold +0 in the table, so
// or-ing the pivot's lanes in selects them.
TransformLanes LoadSlots(const float* slots, __m128 pivotInLanes) {
  return {{_mm_load_ps(slots), _mm_or_ps(_mm_load_ps(slots + 4), pivotInLanes), _mm_load_ps(slots + 8)}};
}

// What decoding a clip's channels needs beside the channel itself, worked out once per decode.
struct ChannelDecode {
  const AnimDecodeChannel* channels;
  const AnimDecodeFrame* previous;   // the pair's frames' blocks of rows
  const AnimDecodeFrame* current;
  const AnimClipDecodeTable* table;
  uint32_t currentBlock;             // index in the table's rows of the current frame's block
  __m128 fraction;
  bool interpolate;                  // false on a hold frame: the previous frame is shown
};

// The slots of a channel's row in a frame's block.
const float* RowAt(const AnimDecodeFrame* block, uint32_t rowBytes) {
  return reinterpret_cast<const AnimDecodeFrame*>(reinterpret_cast<const uint8_t*>(block) + rowBytes)->slots;
}

// Adds the root's travel over one cycle to the current frame's translation and rotation: the
// previous frame is the loop's last, so the current one lies past the loop's end.
void CarryRoot(const AnimClip& clip, TransformLanes* b) {
  const __m128 xyz = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
  const __m128 carryT =
      _mm_setr_ps(clip.loopRootTranslation[0], clip.loopRootTranslation[1], clip.loopRootTranslation[2], 0.0f);
  const __m128 carryR = _mm_setr_ps(clip.loopRootRotation[0], clip.loopRootRotation[1], clip.loopRootRotation[2], 0.0f);
  b->group[kGroupTranslation] =
      Select(xyz, _mm_add_ps(b->group[kGroupTranslation], carryT), b->group[kGroupTranslation]);
  b->group[kGroupRotation] = Select(xyz, _mm_add_ps(b->group[kGroupRotation], carryR), b->group[kGroupRotation]);
}

// Out of line and cold: the unwrap moves a rotation rarely, and inline its registers would
// crowd the decode loop's.
__attribute__((noinline, cold)) __m128 UnwrappedRotation(__m128 a, __m128 b) {
  UnwrapRotation(&a, b);
  return a;
}

// The bone's pivot in the channel's pivot lanes, +0 in the rest.
inline __m128 PivotInLanes(const AnimDecodeChannel& channel, const SkeletonSegment& bone) {
  const auto* masks = reinterpret_cast<const uint8_t*>(kLaneMasks.bits);
  return _mm_and_ps(_mm_load_ps(reinterpret_cast<const float*>(masks + channel.pivotMaskOffset)),
                    _mm_loadu_ps(bone.pivot));
}

// A channel's transform between the pair's frames: interpolated (the rotation unwrapped first)
// when its keys vary, else its base. `carry` moves the current frame past the loop's end.
inline __attribute__((always_inline)) TransformLanes InterpolateChannel(const ChannelDecode& decode,
                                                                        const AnimDecodeChannel& channel,
                                                                        __m128 pivot, const AnimClip* carry) {
  if (!channel.varies) return LoadSlots(channel.base, pivot);
  TransformLanes a = LoadSlots(RowAt(decode.previous, channel.rowBytes), pivot);
  if (!decode.interpolate) return a;
  TransformLanes b = LoadSlots(RowAt(decode.current, channel.rowBytes), pivot);
  if (carry != nullptr) CarryRoot(*carry, &b);
  TransformLanes result;
  result.group[kGroupTranslation] = LerpLanes(a.group[kGroupTranslation], b.group[kGroupTranslation], decode.fraction);
  result.group[kGroupScale] = LerpLanes(a.group[kGroupScale], b.group[kGroupScale], decode.fraction);
  if (channel.unwraps &&
      UnwrapMayMove(*decode.table, decode.currentBlock + channel.rowBytes / sizeof(AnimDecodeFrame))) {
    a.group[kGroupRotation] = UnwrappedRotation(a.group[kGroupRotation], b.group[kGroupRotation]);
  }
  result.group[kGroupRotation] = LerpLanes(a.group[kGroupRotation], b.group[kGroupRotation], decode.fraction);
  return result;
}

// Zeroes the weights of bones not drawn, so that one test per channel covers both.
void DropUndrawnBones(const uint32_t* drawableBones, float* weights, uint32_t boneCount) {
  for (uint32_t word = 0; word * 32 < boneCount; ++word) {
    for (uint32_t missing = ~drawableBones[word]; missing != 0; missing &= missing - 1) {
      const uint32_t bone = word * 32 + static_cast<uint32_t>(std::countr_zero(missing));
      if (bone < boneCount) weights[bone] = 0.0f;
    }
  }
}

// A decode's per-bone weights, expanded when a channel first needs them: a decode whose bones
// all weigh alike and whose channels all go in sweeps never does.
class DecodeWeights {
 public:
  DecodeWeights(const AnimDecompressRequest& request, uint32_t boneCount) : request_(request), boneCount_(boneCount) {}
  const float* Get() {
    if (!ready_) {
      ExpandBoneWeights(request_.ranges, values_, boneCount_);
      DropUndrawnBones(request_.drawableBones, values_, boneCount_);
      ready_ = true;
    }
    return values_;
  }

 private:
  const AnimDecompressRequest& request_;
  uint32_t boneCount_;
  bool ready_ = false;
  float values_[kMaxClipChannels];
};

// A plain-lerp channel between two frames: its rows interpolated, the pivot or-ed into its lanes.
inline __attribute__((always_inline)) TransformLanes LerpRows(const ChannelDecode& decode,
                                                              const AnimDecodeChannel& channel, __m128 pivot) {
  const float* a = RowAt(decode.previous, channel.rowBytes);
  const float* b = RowAt(decode.current, channel.rowBytes);
  TransformLanes result;
  result.group[kGroupRotation] = LerpLanes(_mm_load_ps(a), _mm_load_ps(b), decode.fraction);
  result.group[kGroupTranslation] =
      LerpLanes(_mm_or_ps(_mm_load_ps(a + 4), pivot), _mm_or_ps(_mm_load_ps(b + 4), pivot), decode.fraction);
  result.group[kGroupScale] = LerpLanes(_mm_load_ps(a + 8), _mm_load_ps(b + 8), decode.fraction);
  return result;
}

// Stores (or adds) a lerped transform at weight 1: a lerp's result is unchanged by x 1 (its NaNs
// are already quiet), so the multiply is left out.
template <bool accumulate>
void WriteBoneUnweighted(AnimBoneTransform* out, const TransformLanes& t) {
  float* lanes = &out->rotation.x;
  for (uint32_t g = 0; g < kLaneGroups; ++g) {
    _mm_storeu_ps(lanes + 4 * g, accumulate ? _mm_add_ps(_mm_loadu_ps(lanes + 4 * g), t.group[g]) : t.group[g]);
  }
}

// How a decode weighs its bones.
enum class BoneWeights {
  kAny,      // each bone its own weight
  kUnit,     // each bone 0 or 1: the multiply is left out
  kAllOne,   // every bone of the skeleton 1, drawn: no per-bone weights at all
};

// True when the first range covers every bone of the skeleton, no later range is read and every
// bone is drawn: each bone then weighs the first range's weight.
bool WeighsWholeSkeleton(const AnimDecompressRequest& request, uint32_t boneCount) {
  const BoneWeightRange& whole = request.ranges[0];
  if (whole.first != 0 || whole.last < static_cast<int32_t>(boneCount) - 1) return false;
  // ExpandBoneWeights stops at the first range starting outside the skeleton.
  const int32_t next = request.ranges[1].first;
  if (next != kBoneRangeEnd && next >= 0 && static_cast<uint32_t>(next) < boneCount) return false;
  for (uint32_t word = 0; word * 32 < boneCount; ++word) {
    const uint32_t bonesInWord = std::min(boneCount - word * 32, 32u);
    const uint32_t wanted = bonesInWord == 32 ? 0xFFFFFFFFu : (1u << bonesInWord) - 1;
    if ((request.drawableBones[word] & wanted) != wanted) return false;
  }
  return true;
}

// How a decode weighs its bones: kUnit when every weight a bone can get is 0 or 1 (the request's
// and each range's; ranges of weight 0 or below give 0); kAllOne when, besides, the whole skeleton
// weighs 1. `uniform` is set when every bone weighs the same, above 0: the weight each bone's
// transform is multiplied by (1 for kAllOne, where nothing is multiplied).
struct Weighing {
  BoneWeights kind;
  bool uniform;
  float weight;
};

Weighing WeighingOf(const AnimDecompressRequest& request, uint32_t boneCount) {
  const bool whole = WeighsWholeSkeleton(request, boneCount);
  const float rangeWeight = request.ranges[0].weight;
  // The product the channel loop forms for each bone: the bone's weight times the request's.
  const Weighing uniform = {BoneWeights::kAny, whole && rangeWeight > 0.0f, rangeWeight * request.weight};
  if (request.weight != 1.0f) return uniform;
  for (const BoneWeightRange* range = request.ranges; range->first != kBoneRangeEnd; ++range) {
    if (range->weight > 0.0f && range->weight != 1.0f) return uniform;
  }
  if (!whole || rangeWeight != 1.0f) return {BoneWeights::kUnit, false, 1.0f};
  return {BoneWeights::kAllOne, true, 1.0f};
}

// Decodes channels [first, end) into their weighted bones (never a carried root: the carry is the
// root's own call's). `weights` is not read when every bone weighs 1.
template <bool accumulate, BoneWeights weighing>
__attribute__((noinline)) void DecodeChannels(const ChannelDecode& decode, uint32_t first, uint32_t end,
                                              const AnimDecompressRequest& request,
                    const float* weights, uint32_t boneCount, const uint16_t* channelToBone,
                    const SkeletonSegment* bones, AnimBoneTransform* pose) {
  // Copies: the pose's stores could otherwise alias them and force reloads.
  const float weight = request.weight;
  const ChannelDecode local = decode;
  // On a hold frame no channel takes the quick case.
  const uint8_t quick = local.interpolate ? 1 : 2;
  const AnimDecodeChannel* channel = local.channels + first;
  for (uint32_t c = first; c < end; ++c, ++channel) {
    const uint32_t bone = channelToBone[c];
    if (bone >= boneCount) continue;
    const float boneWeight = weighing == BoneWeights::kAllOne ? 1.0f : weights[bone];
    if (weighing != BoneWeights::kAllOne && !(boneWeight > 0.0f)) {
      if (!accumulate) pose[bone] = {};
      continue;
    }
    const __m128 pivot = PivotInLanes(*channel, bones[bone]);
    if (__builtin_expect(channel->plainLerp == quick, 1)) {
      const TransformLanes result = LerpRows(local, *channel, pivot);
      if (weighing != BoneWeights::kAny) {
        WriteBoneUnweighted<accumulate>(&pose[bone], result);
      } else {
        WriteBoneAs<accumulate>(&pose[bone], result, _mm_set1_ps(boneWeight * weight));
      }
      continue;
    }
    const TransformLanes result = InterpolateChannel(local, *channel, pivot, nullptr);
    WriteBoneAs<accumulate>(&pose[bone], result, _mm_set1_ps(boneWeight * weight));
  }
}

// Runs the channel loop made for the decode's weighing.
template <bool accumulate>
void DecodeChannelsWeighed(BoneWeights weighing, const ChannelDecode& decode, uint32_t first, uint32_t end,
                           const AnimDecompressRequest& request, const float* weights, uint32_t boneCount,
                           const uint16_t* channelToBone, const SkeletonSegment* bones, AnimBoneTransform* pose) {
  switch (weighing) {
    case BoneWeights::kAny:
      return DecodeChannels<accumulate, BoneWeights::kAny>(decode, first, end, request, weights, boneCount,
                                                           channelToBone, bones, pose);
    case BoneWeights::kUnit:
      return DecodeChannels<accumulate, BoneWeights::kUnit>(decode, first, end, request, weights, boneCount,
                                                            channelToBone, bones, pose);
    case BoneWeights::kAllOne:
      return DecodeChannels<accumulate, BoneWeights::kAllOne>(decode, first, end, request, weights, boneCount,
                                                              channelToBone, bones, pose);
  }
}

// True when channels [0, count) of `map` drive bones bone0, bone0 + 1, ... all in the skeleton.
bool MapsInOrder(const uint16_t* map, uint32_t count, uint32_t boneCount) {
  const uint32_t bone0 = map[0];
  if (bone0 + count > boneCount) return false;
  constexpr uint32_t kLanes = 8;
  const __m128i step = _mm_set1_epi16(static_cast<int16_t>(kLanes));
  __m128i expected = _mm_add_epi16(_mm_set1_epi16(static_cast<int16_t>(bone0)), _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7));
  uint32_t i = 0;
  for (; i + kLanes <= count; i += kLanes) {
    const __m128i entries = _mm_loadu_si128(reinterpret_cast<const __m128i*>(map + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(entries, expected)) != 0xFFFF) return false;
    expected = _mm_add_epi16(expected, step);
  }
  for (; i < count; ++i) {
    if (map[i] != bone0 + i) return false;
  }
  return true;
}

// A run's channels whose map drives consecutive bones, each weighing the same: rows, bone records
// and pose all walked in order, nothing looked up per channel. The same arithmetic as the
// channel loop's quick case, so the same bits.
template <bool accumulate, bool weighted>
void SweepRun(const ChannelDecode& decode, uint32_t rowBytes, uint32_t count, uint32_t pivotMaskOffset,
              const SkeletonSegment* bones, AnimBoneTransform* pose, float weight) {
  const float* a = RowAt(decode.previous, rowBytes);
  const float* b = RowAt(decode.current, rowBytes);
  const auto* masks = reinterpret_cast<const uint8_t*>(kLaneMasks.bits);
  const __m128 pivotMask = _mm_load_ps(reinterpret_cast<const float*>(masks + pivotMaskOffset));
  const __m128 fraction = decode.fraction;
  const __m128 w = _mm_set1_ps(weight);
  // Two bones an iteration: the walk's pointer steps and test are a fifth of one bone's work.
#pragma GCC unroll 2
  for (uint32_t i = 0; i < count; ++i, a += kDecodeSlots, b += kDecodeSlots) {
    const __m128 pivot = _mm_and_ps(pivotMask, _mm_loadu_ps(bones[i].pivot));
    TransformLanes result;
    result.group[kGroupRotation] = LerpLanes(_mm_load_ps(a), _mm_load_ps(b), fraction);
    result.group[kGroupTranslation] =
        LerpLanes(_mm_or_ps(_mm_load_ps(a + 4), pivot), _mm_or_ps(_mm_load_ps(b + 4), pivot), fraction);
    result.group[kGroupScale] = LerpLanes(_mm_load_ps(a + 8), _mm_load_ps(b + 8), fraction);
    if (weighted) {
      WriteBoneAs<accumulate>(&pose[i], result, w);
    } else {
      WriteBoneUnweighted<accumulate>(&pose[i], result);
    }
  }
}

// Decodes channels [first, end): the table's runs swept where the map keeps them in order and
// every bone weighs the same, the rest channel by channel, all in channel order.
template <bool accumulate>
void DecodeChannelRange(const Weighing& weighing, const ChannelDecode& decode, uint32_t first, uint32_t end,
                        const AnimDecompressRequest& request, DecodeWeights& weights, uint32_t boneCount,
                        const uint16_t* channelToBone, const SkeletonSegment* bones, AnimBoneTransform* pose) {
  const auto oneByOne = [&](uint32_t from, uint32_t to) {
    if (from >= to) return;
    const float* perBone = weighing.kind == BoneWeights::kAllOne ? nullptr : weights.Get();
    DecodeChannelsWeighed<accumulate>(weighing.kind, decode, from, to, request, perBone, boneCount, channelToBone,
                                      bones, pose);
  };
  uint32_t c = first;
  if (weighing.uniform && decode.interpolate) {
    const AnimClipDecodeTable& table = *decode.table;
    for (const AnimDecodeRun* run = table.runs; run != table.runs + table.runCount; ++run) {
      const uint32_t runEnd = std::min<uint32_t>(run->firstChannel + run->channels, end);
      const uint32_t start = std::max<uint32_t>(run->firstChannel, c);
      if (start >= runEnd || !MapsInOrder(channelToBone + start, runEnd - start, boneCount)) continue;
      oneByOne(c, start);
      const uint32_t rowBytes =
          run->firstRowBytes + (start - run->firstChannel) * static_cast<uint32_t>(sizeof(AnimDecodeFrame));
      const uint32_t bone0 = channelToBone[start];
      if (weighing.kind == BoneWeights::kAllOne) {
        SweepRun<accumulate, false>(decode, rowBytes, runEnd - start, run->pivotMaskOffset, bones + bone0,
                                    pose + bone0, 1.0f);
      } else {
        SweepRun<accumulate, true>(decode, rowBytes, runEnd - start, run->pivotMaskOffset, bones + bone0,
                                   pose + bone0, weighing.weight);
      }
      c = runEnd;
    }
  }
  oneByOne(c, end);
}

}  // namespace

void SetAllBones(uint32_t* bones) { std::fill_n(bones, kBoneSetWords, 0xFFFFFFFFu); }

void ExpandBoneWeights(const BoneWeightRange* ranges, float* weights, uint32_t count) {
  if (ranges == nullptr) ranges = kDefaultBoneRanges;
  // Only bones outside the first range need their 0 first: the ranges then write theirs in order.
  uint32_t coveredFirst = count, coveredEnd = count;
  if (ranges->first != kBoneRangeEnd && ranges->first >= 0 && static_cast<uint32_t>(ranges->first) < count) {
    const int32_t end = std::min<int32_t>(ranges->last, static_cast<int32_t>(count) - 1) + 1;
    if (end > ranges->first) {
      coveredFirst = static_cast<uint32_t>(ranges->first);
      coveredEnd = static_cast<uint32_t>(end);
    }
  }
  std::fill(weights, weights + coveredFirst, 0.0f);
  std::fill(weights + coveredEnd, weights + count, 0.0f);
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
  const bool rootOutputs = rootTranslation != nullptr && rootRotation != nullptr;
  if (rootOutputs) {
    *rootTranslation = {0.0f, 0.0f, 0.0f, 0.0f};
    *rootRotation = {0.0f, 0.0f, 0.0f, 0.0f};
  }
  const FramePair pair = PairFor(request, clip.frameCount);
  const bool accumulate = (request.flags & kAnimRequestAccumulate) != 0;
  const uint32_t boneCount = std::min(request.boneCount, kMaxClipChannels);
  const Weighing weighing = WeighingOf(request, boneCount);
  DecodeWeights weights(request, boneCount);

  const AnimClipDecodeTable* table = request.table != nullptr ? request.table : FindClipDecodeTable(clip);
  OwnedClipDecodeTable built;
  if (table == nullptr) {
    // A clip outside the animation table (tools, tests): laid out for this decode only.
    built = MakeClipDecodeTable(clip);
    table = built.get();
  }
  // Without a map no channel reaches a bone.
  if (channelToBone != nullptr && clip.channelCount != 0) {
    ChannelDecode decode;
    decode.channels = table->channels;
    decode.currentBlock = static_cast<uint32_t>(pair.current) * table->varyingChannels;
    decode.previous = table->frames + size_t{static_cast<uint32_t>(pair.previous)} * table->varyingChannels;
    decode.current = table->frames + decode.currentBlock;
    decode.table = table;
    decode.fraction = _mm_set1_ps(pair.fraction);
    decode.interpolate = !IsHoldFrame(clip, pair.current);
    // Channel 0, the root, goes on its own only when it is carried over the loop or reported
    // (unweighted); otherwise it is decoded like any other channel.
    const bool carry = (request.flags & kAnimRequestLoop) != 0 && pair.current == 0;
    uint32_t first = 0;
    if (carry || rootOutputs) {
      first = 1;
      const uint32_t root = channelToBone[0];
      if (root < boneCount) {
        // Alike for every bone, the weight is the first range's.
        const float rootWeight = weighing.kind == BoneWeights::kAllOne ? 1.0f
                                 : weighing.uniform                    ? request.ranges[0].weight
                                                                       : weights.Get()[root];
        if (!(rootWeight > 0.0f)) {
          if (!accumulate) pose[root] = {};
        } else {
          const TransformLanes result =
              InterpolateChannel(decode, decode.channels[0], PivotInLanes(decode.channels[0], bones[root]),
                                 carry ? &clip : nullptr);
          if (rootOutputs) {
            _mm_storeu_ps(&rootTranslation->x, result.group[kGroupTranslation]);
            _mm_storeu_ps(&rootRotation->x, result.group[kGroupRotation]);
          }
          WriteBone(&pose[root], result, rootWeight * request.weight, accumulate);
        }
      }
    }
    if (accumulate) {
      DecodeChannelRange<true>(weighing, decode, first, clip.channelCount, request, weights, boneCount, channelToBone,
                               bones, pose);
    } else {
      DecodeChannelRange<false>(weighing, decode, first, clip.channelCount, request, weights, boneCount, channelToBone,
                                bones, pose);
    }
  }
  if (request.flags & kAnimRequestFill) FillUnanimatedBones(request, bones, pose);
  if (clip.extraTrackCount != 0 && extras != nullptr) {
    AnimCurveCursor cursor;
    DecodeExtraTracks(request, pair, &cursor, extras);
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
    TransformLanes t = Neutral(bones[bone]);
    for (uint32_t bits = mask; bits != 0; bits &= bits - 1) {
      float value;
      memcpy(&value, keys, sizeof value);
      keys += 4;
      MergeSlot(&t, static_cast<uint32_t>(std::countr_zero(bits)), value);
    }
    t.group[kGroupRotation] = Select(SlotMask(3, kGroupRotation), _mm_setzero_ps(), t.group[kGroupRotation]);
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
  TransformLanes a = {{_mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps()}};
  TransformLanes b = a;
  const uint16_t mask = clip.masks.Get()[kClipMaskLead / 2];
  const uint16_t* types = clip.types.Get();
  const uint8_t* keys = clip.keys.Get() + kClipKeyLead;
  for (uint32_t bits = mask; bits != 0; bits &= bits - 1) {
    const uint32_t k = static_cast<uint32_t>(std::countr_zero(bits));
    const AnimClipComponent component = ReadClipComponent(&types, &keys, clip.frameCount);
    float before, now;
    AnimCurveCursor cursor;
    DecodeComponent(component, previous, frame, &cursor, &before, &now);
    MergeSlot(&b, k, now);
    // The first interval interpolates from the origin.
    if (frame > 0) MergeSlot(&a, k, before);
  }
  UnwrapRotation(&a.group[kGroupRotation], b.group[kGroupRotation]);
  Vector3 rotationVector;
  _mm_storeu_ps(&rotationVector.x, LerpLanes(a.group[kGroupRotation], b.group[kGroupRotation], _mm_set1_ps(fraction)));
  rotationVector.w = 0.0f;
  rotation->FromRotationVector(rotationVector);
  _mm_storeu_ps(&translation->x,
                LerpLanes(a.group[kGroupTranslation], b.group[kGroupTranslation], _mm_set1_ps(fraction)));
  translation->w = 0.0f;
}

}  // namespace zyn
